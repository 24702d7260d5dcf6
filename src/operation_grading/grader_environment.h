// What the grader run needs of the machine besides files and logs: a way to start grader programs
// and a pause. The defaults use the platform; tests pass their own pause (no real sleeps).
#pragma once
#include "operation_grading/grader_process.h"
#include <functional>
#include <memory>

namespace nv {

struct GraderEnvironment {
    std::function<std::unique_ptr<GraderProcess>()> newProcess; // default: PlatformGraderProcess
    std::function<void(int milliseconds)> sleep;                // default: QThread::msleep

    // The environment with every empty member set to its default.
    GraderEnvironment withDefaults() const;
};

} // namespace nv
