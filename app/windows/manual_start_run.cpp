#include "manual_start_run.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "report/report_setup.h"
#include "report/start_window.h"
#include "report/window_dialogs.h"
#include "report_window_run.h"
#include "run/program_exit.h"
#include "run/result_path.h"
#include "run/run_context.h"
#include "run/text_helpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>

namespace nv {

namespace {

// Ends the manual start when the operator closes the manual-start window.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

} // namespace

int RunManualStart(RunContext& run, OperationGrader& operations, Base& windows,
                   const QString& resultJsonPath)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QtWindowDialogs dialogs;
    QEventLoop loop;
    int exitCode = exitcode::Completed;
    StartWindow* start = nullptr;
    StartWindow window(
        ParentFolder(programFolder()), run, dialogs, [&](std::unique_ptr<Database> analysisDb) {
            // Only now are the paper's databases known: a result file in their
            // place would replace the paper. frmStart shows why and comes back.
            if (const QString problem = resultJsonPath.isEmpty()
                    ? QString()
                    : ResultPathProblem(resultJsonPath, RunDatabaseFiles(run));
                !problem.isEmpty())
                throw RunError(err::PathFileAccess, problem);
            run.AnalysisDb = std::move(analysisDb);
            // The report runs its own loop: leave the click handler first.
            QTimer::singleShot(0, [&] {
                const int code = RunReportWindow(run, &operations, windows, resultJsonPath);
                if (code == BackToManualStart) {
                    start->load();
                    start->show();
                    return;
                }
                exitCode = code;
                loop.quit();
            });
        });
    start = &window;
    CloseWatcher watcher(loop);
    window.installEventFilter(&watcher);
    window.show();
    loop.exec();
    return exitCode;
}

} // namespace nv
