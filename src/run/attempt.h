// Going on after a run-time error: the statements that the run may skip when they fail (a file
// that cannot be deleted, a window step, a working copy that exists already) run through attempt.
// Any other exception still ends what is running: a ProgramExit passes through. The error model
// is written down in platform/carried_errors.h.
#pragma once
#include "platform/source_place.h"
#include <functional>

namespace nv {

// Runs the step; false when it raised a run-time error (RunError), which is then dropped and
// recorded, with the caller's place, in the debug category "nvscore.carried".
bool attempt(const std::function<void()>& step, SourcePlace where = SourcePlace::current());

} // namespace nv
