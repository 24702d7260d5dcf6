#include "report_window_run.h"
#include "grading/grading_app.h"
#include "grading/grading_pass.h"
#include "grading/progress_sink.h"
#include "report/report_window.h"
#include "run/app_options.h"
#include "run/run_state.h"
#include "run/shell_helpers.h"
#include <QApplication>
#include <QEventLoop>

namespace nv {

int RunReportWindow()
{
    const RunState& rs = runState();
    ReportSetup setup;
    setup.ksPath = rs.KsPath;
    setup.studentId = rs.StudentID;
    setup.allowCreateAnswer = rs.AllowCreateAnswer;
    setup.examKind = rs.ExamKind;
    setup.uploadKind = rs.UploadKind;
    setup.allowRegrade = rs.AllowRegrade;
    setup.subjectiveMode = rs.SubjectiveMode;
    setup.useOrderTables = rs.UseOrderTables;
    setup.resultJsonPath = appOptions().resultJsonPath;

    ReportActions actions; // answer generation, demonstrations, review and upload come later
    ProgressSink progress;
    ReportWindow window(setup, actions);
    PassHooks hooks;
    hooks.switchToUsKeyboard = [] { SwitchKeyboardLayout(QStringLiteral("04090409"), 0); };
    hooks.emptyRecycledFolder = [] { EmptyRecycledFolder(); };
    hooks.handUp = [&] { window.HandUp_Click(); };
    GradingPass pass(progress, window, InstalledOperationGrader(), PassParametersFromXParas(),
                     std::move(hooks));
    window.setPass(&pass);

    QEventLoop loop;
    QObject::connect(&window, &ReportWindow::finished, &loop, &QEventLoop::quit);
    // The last window closing must not end the application before the hand-in has finished.
    QApplication::setQuitOnLastWindowClosed(false);
    window.load();
    if (!window.isFinished())
        loop.exec();
    return window.exitCode();
}

} // namespace nv
