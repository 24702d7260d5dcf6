// A stand-in for the Access grader plug-in, for the loader's tests: it grades nothing, it gives
// back half the full marks and tells in its error text what it was handed.
#include "operation_grading/access_grader_plugin.h"

#include <string>

namespace {

struct StandIn {
    std::string testPath, ansCont, err;
    float total = 0;
};

void* create() { return new StandIn; }
void setTestPath(void* g, const char* t) { static_cast<StandIn*>(g)->testPath = t; }
void setAnsCont(void* g, const char* t) { static_cast<StandIn*>(g)->ansCont = t; }
void setTotal(void* g, float s) { static_cast<StandIn*>(g)->total = s; }
float ping(void* g)
{
    auto* s = static_cast<StandIn*>(g);
    s->err = "path=" + s->testPath + " ans=" + s->ansCont;
    return s->total / 2;
}
const char* showErr(void* g) { return static_cast<StandIn*>(g)->err.c_str(); }
void release(void* g) { delete static_cast<StandIn*>(g); }

const NvAccessGraderApi api = {
    NV_ACCESS_GRADER_ABI, create, setTestPath, setAnsCont, setTotal, ping, showErr, release};

} // namespace

extern "C" __attribute__((visibility("default"))) const NvAccessGraderApi* nv_access_grader_api()
{
    return &api;
}
