#include "run/run_context.h"
#include "platform/database.h"

namespace nv {

RunContext::RunContext() = default;
RunContext::~RunContext() = default;

} // namespace nv
