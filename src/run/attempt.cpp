#include "run/attempt.h"
#include "platform/run_error.h"

namespace nv {

bool attempt(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const RunError&) {
        return false;
    }
}

} // namespace nv
