// Going on after a run-time error: the statements that the run may skip when they fail (a file
// that cannot be deleted, a window step, a working copy that exists already) run through attempt.
// Any other exception still ends what is running.
#pragma once
#include <functional>

namespace nv {

// Runs the step; false when it raised a run-time error (RunError), which is then dropped.
bool attempt(const std::function<void()>& step);

} // namespace nv
