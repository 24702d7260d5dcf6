#include "run/run_context.h"
#include "platform/database.h"
#include "run/x_paras.h"

namespace nv {

RunContext::RunContext() = default;
RunContext::~RunContext() = default;

ClsXParas& RunContext::XParas()
{
    if (!xParas_)
        xParas_ = std::make_unique<ClsXParas>();
    return *xParas_;
}

} // namespace nv
