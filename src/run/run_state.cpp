#include "run/run_state.h"

namespace nv {

namespace {
RunState& storage()
{
    static RunState state;
    return state;
}
} // namespace

RunState& runState() { return storage(); }
void resetRunState() { storage() = RunState{}; }

} // namespace nv
