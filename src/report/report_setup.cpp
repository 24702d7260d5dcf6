/*
 * Supplies the report's setup from the run inputs, a ReportTimer built on QTimer, the default
 * message box, and LeaveReport, which turns a hand-in or return into an exit code.
 */
#include "report/report_setup.h"
#include "grading/grading_pass.h"
#include "run/program_exit.h"
#include "run/run_inputs.h"
#include "run/user_dialogs.h"
#include <QTimer>

namespace nv {

void ReportActions::inform(const QString& title, const QString& text)
{
    userDialogs().showMessage(text, title);
}

namespace {

class QtReportTimer : public ReportTimer {
public:
    QtReportTimer()
    {
        // Single-shot: each start replaces the callback, and a timeout with no callback set does
        // nothing.
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (fire_)
                fire_();
        });
    }
    void start(int intervalMs, std::function<void()> fire) override
    {
        fire_ = std::move(fire);
        timer_.start(intervalMs);
    }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

} // namespace

ReportSetup ReportSetupFrom(const RunInputs& inputs, const QString& resultJsonPath)
{
    // showUpload is not taken from the inputs and keeps its default.
    ReportSetup setup;
    setup.ksPath = inputs.KsPath;
    setup.pfPath = inputs.PfPath;
    setup.studentId = inputs.StudentID;
    setup.allowCreateAnswer = inputs.AllowCreateAnswer;
    setup.examKind = inputs.ExamKind;
    setup.uploadKind = inputs.UploadKind;
    setup.allowRegrade = inputs.AllowRegrade;
    setup.subjectiveMode = inputs.SubjectiveMode;
    setup.useOrderTables = inputs.UseOrderTables;
    setup.resultJsonPath = resultJsonPath;
    return setup;
}

std::unique_ptr<ReportTimer> makeQtReportTimer() { return std::make_unique<QtReportTimer>(); }

int LeaveReport(GradingPass& pass, const PassResult& result, LeaveKind kind,
                const ExamClientSender& send, const QString& resultJsonPath)
{
    // A ProgramExit thrown by either call carries the exit code returned here; finishing without
    // one yields BackToManualStart.
    try {
        if (kind == LeaveKind::HandIn)
            HandUp(pass, result, send, resultJsonPath);
        else
            ReturnToExam(pass, send);
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return BackToManualStart;
}

} // namespace nv
