#include "report_window_run.h"
#include "answers/create_answer.h"
#include "answers/package_host.h"
#include "grading/grading_pass.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading_app.h"
#include "platform/run_error.h"
#include "report/report_window.h"
#include "report/wait_window.h"
#include "run/logs.h"
#include "run/run_context.h"
#include "run/shell_helpers.h"
#include <QApplication>
#include <QEventLoop>

namespace nv {

namespace {

// Answer generation into the student folder (F2 and "生成答案", honouring the question list);
// the demonstrations come in through the actions' DemoHooks (empty: none), the upload as its
// window arrives. A hand-in of a manually
// started run ends the report here; the manual-start window takes over.
class AppReportActions : public ReportActions {
public:
    AppReportActions(RunContext& run, Base& windows, QEventLoop& loop)
        : run_(run), windows_(windows), loop_(loop)
    {}
    void backToManualStart() override { loop_.quit(); }
    void generateAnswers() override
    {
        RunPackageHost host(run_.logs);
        try {
            CreateAnswer({run_.AnalysisDb.get(),
                          run_.inputs().KsPath,
                          run_.inputs().PfPath,
                          run_.inputs().StudentID,
                          run_.inputs().QuestionList,
                          {},
                          &windows_},
                         host);
        } catch (const RunError& e) {
            run_.logs.createlog(static_cast<int16_t>(e.number()),
                                QStringLiteral("错误来自CreateAnswer") + e.description());
        }
    }

private:
    RunContext& run_;
    Base& windows_;
    QEventLoop& loop_;
};

} // namespace

int RunReportWindow(RunContext& run, OperationGrader* operations, Base& windows,
                    const QString& resultJsonPath)
{
    const ReportSetup setup = ReportSetupFrom(run.inputs(), resultJsonPath);

    QEventLoop loop;
    AppReportActions actions(run, windows, loop);
    WaitWindow progress(run);
    ReportWindow window(setup, actions);
    PassHooks hooks;
    hooks.switchToUsKeyboard = [] { SwitchKeyboardLayout(QStringLiteral("04090409"), 0); };
    hooks.emptyRecycledFolder = [&run] { EmptyRecycledFolder(run.inputs().KsPath); };
    hooks.handUp = [&](const PassResult& result) { window.handUpWith(result); };
    NoOperationGrader none;
    GradingPass pass(run, progress, window, operations ? *operations : none,
                     PassParametersFromXParas(run), std::move(hooks));
    window.setPass(&pass);

    QObject::connect(&window, &ReportWindow::finished, &loop, &QEventLoop::quit);
    // The last window closing must not end the application before the hand-in has finished.
    QApplication::setQuitOnLastWindowClosed(false);
    window.load();
    if (!window.isFinished() && !window.controller().backToManualStart())
        loop.exec();
    return window.controller().outcome();
}

} // namespace nv
