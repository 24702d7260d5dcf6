/*
 * Runs the operator's manual start: shows the StartWindow over the program folder's parent and
 * waits in a local event loop. When the start window confirms a choice, its callback stores the
 * analysis database in the run and posts the report run on a zero timer. A report ending with
 * BackToManualStart reloads and reshows the start window. Any other code becomes the result and
 * quits the loop. Closing the start window quits with Completed.
 */
#include "manual_start_run.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "report/report_setup.h"
#include "report/start_window.h"
#include "report/window_dialogs.h"
#include "report_window_run.h"
#include "run/program_exit.h"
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
    // Returns the base result, so the close event is not consumed and the window still closes.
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

int RunManualStart(RunContext& run, OperationGrader& operations, const QString& resultJsonPath)
{
    // The report and start windows hide and close in turn; only this loop's quit may end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    QtWindowDialogs dialogs;
    QEventLoop loop;
    int exitCode = exitcode::Completed;
    // The callback is built inside the window's own constructor call, so it reaches the window
    // through this pointer, set before show().
    StartWindow* start = nullptr;
    StartWindow window(ParentFolder(programFolder()), run, dialogs,
                       [&](std::unique_ptr<Database> analysisDb) {
                           run.AnalysisDb = std::move(analysisDb);
                           // The report runs its own loop: leave the click handler first.
                           QTimer::singleShot(0, [&] {
                               const int code = RunReportWindow(run, &operations, resultJsonPath);
                               // The report asked for the manual start again: refresh the start
                               // window and keep the loop running.
                               if (code == BackToManualStart) {
                                   start->load();
                                   start->show();
                                   return;
                               }
                               // Any other code ends the manual start with that code.
                               exitCode = code;
                               loop.quit();
                           });
                       });
    start = &window;
    CloseWatcher watcher(loop);
    // The watcher quits the loop on the window's close, leaving exitCode at Completed unless a
    // report set it.
    window.installEventFilter(&watcher);
    window.show();
    loop.exec();
    return exitCode;
}

} // namespace nv
