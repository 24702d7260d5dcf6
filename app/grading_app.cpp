#include "grading_app.h"
#include "grading/grading_pass.h"
#include "grading/hand_in.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading/report_view.h"
#include "grading/result_json.h"
#include "grading/run_result.h"
#include "platform/run_error.h"
#include "run/program_exit.h"
#include "run/run_context.h"
#include "run/shell_helpers.h"
#include "run/x_paras.h"
#include <cstdio>

namespace nv {

PassParameters PassParametersFromXParas(RunContext& run)
{
    const ClsXParas& paras = run.XParas();
    PassParameters p;
    p.IsDemo = paras.IsDemo();
    p.IsOperation = paras.IsOperation();
    p.SubjectCode = paras.SubjectCode();
    return p;
}

namespace {

// The short summary of a silent run on standard output, read before the hand-in releases the
// paper. A paper that cannot be read for it is logged; the hand-in goes on.
void PrintSummary(RunContext& run, const PassResult& result)
{
    if (!run.AnalysisDb)
        return;
    try {
        const QString text = SummaryText(ReadRunResult(*run.AnalysisDb, HandInTotals(run, result),
                                                       run.inputs().QuestionList, run.logs));
        std::fputs(text.toUtf8().constData(), stdout);
        std::fflush(stdout);
    } catch (const RunError& e) {
        run.logs.logRunError(QStringLiteral("[PrintSummary]"), e);
    }
}

} // namespace

int RunGradingAndReport(RunContext& run, OperationGrader* operations, const QString& resultJsonPath,
                        bool printSummary)
{
    ProgressSink silent;
    ReportView noWindow;
    NoOperationGrader none;
    OperationGrader& grader = operations ? *operations : none;
    const ExamClientSender send = X11ExamClientSender();

    PassHooks hooks;
    hooks.switchToUsKeyboard = [] { SwitchKeyboardLayout(QStringLiteral("04090409"), 0); };
    hooks.emptyRecycledFolder = [&run] { EmptyRecycledFolder(run.inputs().KsPath); };
    GradingPass* current = nullptr;
    bool handedIn = false;
    hooks.handUp = [&](const PassResult& result) {
        handedIn = true;
        if (printSummary)
            PrintSummary(run, result);
        HandUp(*current, result, send, resultJsonPath);
    };
    GradingPass pass(run, silent, noWindow, grader, PassParametersFromXParas(run),
                     std::move(hooks));
    current = &pass;
    try {
        const PassResult result = pass.run();
        if (handedIn)
            return exitcode::Completed;
        // The report was asked for; without a report window the summary goes to standard output
        // and the run hands in as the window's close would.
        std::fprintf(stdout, "%s\n", HandInText(result.HandInSummary).toUtf8().constData());
        std::fflush(stdout);
        if (printSummary)
            PrintSummary(run, result);
        HandUp(pass, result, send, resultJsonPath);
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return exitcode::Completed;
}

} // namespace nv
