#include "operation_grading/grader_process.h"
#include "grading/progress_sink.h"

#include <QElapsedTimer>
#include <algorithm>

namespace nv {

namespace {
// How long one slice of the wait blocks before the window's events run again.
constexpr int SliceMs = 50;
} // namespace

bool PlatformGraderProcess::start(const GraderCommand& command)
{
    if (!command.startable())
        return false;
    return process_.start(command.program, command.arguments, false);
}

ProcessEnd PlatformGraderProcess::wait(int timeoutMs, ProgressSink* progress)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const int left = std::max<qint64>(0, timeoutMs - elapsed.elapsed());
        const ProcessResult result = process_.wait(std::min(SliceMs, left));
        if (result.end == ProcessEnd::Finished || result.end == ProcessEnd::Crashed)
            process_.endGroup(); // nothing the grader started outlives it
        if (result.end != ProcessEnd::Hang || left == 0)
            return result.end;
        if (progress)
            progress->processEvents();
    }
}

void PlatformGraderProcess::terminate() { process_.terminate(); }

} // namespace nv
