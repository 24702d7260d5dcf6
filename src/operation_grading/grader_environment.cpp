/*
 * Returns a copy whose empty members get platform defaults: a new PlatformGraderProcess per call
 * and a blocking thread sleep.
 */
#include "operation_grading/grader_environment.h"

#include <QThread>

namespace nv {

GraderEnvironment GraderEnvironment::withDefaults() const
{
    GraderEnvironment env = *this;
    if (!env.newProcess)
        env.newProcess = [] { return std::make_unique<PlatformGraderProcess>(); };
    if (!env.sleep)
        env.sleep = [](int ms) { QThread::msleep(ms); };
    return env;
}

} // namespace nv
