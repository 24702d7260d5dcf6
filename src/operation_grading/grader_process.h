// Starting one grader program and waiting for it: how the run ended is all the grader run needs to
// know. The wait lets the window's events run, so the screen stays responsive while a grader works.
#pragma once
#include "operation_grading/grader_program.h"
#include "platform/process.h"
#include <memory>

namespace nv {

class ProgressSink;

class GraderProcess {
public:
    virtual ~GraderProcess() = default;
    // False when the program could not be started.
    virtual bool start(const GraderCommand& command) = 0;
    // Finished or Crashed when the program ended (what it started is ended with it), Hang when it
    // still runs after timeoutMs (it is left running), StartFailed when nothing was started.
    virtual ProcessEnd wait(int timeoutMs, ProgressSink* progress) = 0;
    virtual void terminate() = 0; // the program and its whole process group
    // Why the last start failed, for the log.
    virtual QString startError() const { return {}; }
};

// Runs graders through the platform's process runner (no shell).
class PlatformGraderProcess : public GraderProcess {
public:
    bool start(const GraderCommand& command) override;
    ProcessEnd wait(int timeoutMs, ProgressSink* progress) override;
    void terminate() override;
    QString startError() const override { return process_.errorText(); }

private:
    Process process_;
};

} // namespace nv
