/*
 * Grades the paper without any window and returns the program's exit code. It builds a GradingPass
 * with a silent progress sink, a report view with no window and the given operation grader, or one
 * that grades no operations. The pass's handUp hook records that the hand-in happened. If the pass
 * returns without it, the summary text goes to standard output and the hand-in is done here. A
 * ProgramExit thrown while grading or handing in becomes the returned code.
 */
#include "grading_app.h"
#include "grading/grading_pass.h"
#include "grading/hand_in.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading/report_view.h"
#include "run/program_exit.h"
#include "run/run_context.h"
#include "run/shell_helpers.h"
#include "run/x_paras.h"
#include <cstdio>

namespace nv {

// Copies three run parameters (demo, operation and subject code) from the run's XParas into the
// pass parameters.
PassParameters PassParametersFromXParas(RunContext& run)
{
    const ClsXParas& paras = run.XParas();
    PassParameters p;
    p.IsDemo = paras.IsDemo();
    p.IsOperation = paras.IsOperation();
    p.SubjectCode = paras.SubjectCode();
    return p;
}

int RunGradingAndReport(RunContext& run, OperationGrader* operations, const QString& resultJsonPath)
{
    ProgressSink silent;
    ReportView noWindow;
    NoOperationGrader none;
    // With no grader given, the local NoOperationGrader is used; it is declared before the pass,
    // so it outlives it.
    OperationGrader& grader = operations ? *operations : none;
    const ExamClientSender send = X11ExamClientSender();

    PassHooks hooks;
    hooks.switchToUsKeyboard = [] { SwitchKeyboardLayout(QStringLiteral("04090409"), 0); };
    hooks.emptyRecycledFolder = [&run] { EmptyRecycledFolder(run.inputs().KsPath); };
    // The hook needs the pass before it exists; current is set right after construction, before
    // run() can call the hook.
    GradingPass* current = nullptr;
    bool handedIn = false;
    hooks.handUp = [&](const PassResult& result) {
        handedIn = true;
        HandUp(*current, result, send, resultJsonPath);
    };
    GradingPass pass(run, silent, noWindow, grader, PassParametersFromXParas(run),
                     std::move(hooks));
    current = &pass;
    try {
        const PassResult result = pass.run();
        // The hook already handed in, so handing in again here would send the result twice.
        if (handedIn)
            return exitcode::Completed;
        // The report was asked for; without a report window the summary goes to standard output
        // and the run hands in as the window's close would.
        std::fprintf(stdout, "%s\n", HandInText(result.HandInSummary).toUtf8().constData());
        // Flushed so the summary is on standard output before the hand-in, which may end the run
        // by throwing.
        std::fflush(stdout);
        HandUp(pass, result, send, resultJsonPath);
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return exitcode::Completed;
}

} // namespace nv
