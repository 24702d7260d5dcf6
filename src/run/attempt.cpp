/*
 * Runs a step, swallowing and recording only RunError with the caller's place; other exceptions
 * propagate.
 */
#include "run/attempt.h"
#include "platform/carried_errors.h"
#include "platform/run_error.h"

namespace nv {

bool attempt(const std::function<void()>& step, SourcePlace where)
{
    try {
        step();
        return true;
    } catch (const RunError& e) {
        noteCarriedOn(where, e);
        return false;
    }
}

} // namespace nv
