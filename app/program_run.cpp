#include "program_run.h"
#include "answers/create_answer.h"
#include "data/jet_import.h"
#include "grading_app.h"
#include "operation_grading/office_operation_grader.h"
#include "operations/base.h"
#include "platform/carried_errors.h"
#include "run/display.h"
#include "run/program_exit.h"
#include "run/result_path.h"
#include "run/run_context.h"
#include "run/startup.h"
#include "run/user_dialogs.h"

#include <cstdio>
#include <unistd.h>

namespace nv {

namespace {

// What follows start-up on the run: the report (which grades the paper), answer generation of a
// "create" run and the manual-start window.
StartupHooks makeHooks(RunContext& run, OperationGrader& operations, Base& windows,
                       const AppOptions& options, const WindowRuns* windowRuns)
{
    StartupHooks hooks;
    // Without a desktop nobody could leave the report window: such runs print the hand-in text
    // and hand in at once, as do subjective-grading runs, whose report stays hidden.
    hooks.ShowReport = [&run, &operations, &windows, options, windowRuns] {
        // The databases are known now, before anything is graded: a result file in their place
        // would replace the paper.
        if (const QString problem =
                ResultPathProblem(options.resultJsonPath, RunDatabaseFiles(run));
            !options.resultJsonPath.isEmpty() && !problem.isEmpty()) {
            std::fprintf(stderr, "nvscore: %s\n", problem.toLocal8Bit().constData());
            return exitcode::UsageError;
        }
        if (windowRuns && run.inputs().ShowReport && !run.inputs().SubjectiveMode
            && displayVariablesSet())
            return windowRuns->report(run, &operations, windows, options.resultJsonPath);
        // People at a terminal (or who ask with --summary) see the scores of a silent run.
        return RunGradingAndReport(run, &operations, options.resultJsonPath,
                                   options.summary || isatty(STDOUT_FILENO));
    };
    if (windowRuns)
        hooks.ShowManualStart = [&run, &operations, &windows, options, windowRuns] {
            return windowRuns->manualStart(run, operations, windows, options.resultJsonPath);
        };
    hooks.CreateAnswer = [&run, &windows] {
        RunPackageHost host(run.logs, hasDisplay() ? &userDialogs() : nullptr);
        CreateAnswer({run.AnalysisDb.get(),
                      run.inputs().KsPath,
                      run.inputs().PfPath,
                      run.inputs().StudentID,
                      run.inputs().QuestionList,
                      {},
                      &windows},
                     host);
    };
    return hooks;
}

} // namespace

int RunProgram(const QString& commandLine, const AppOptions& options, const WindowRuns* windows)
{
    applyCarriedErrorSetting(); // the debug trace of errors carried on past, when asked for
    installJetImport();         // Access files where a database is expected are imported on open

    RunContext run;
    // The Windows-operation component of the run: answer generation runs its conventions on it,
    // so the date of the last day line lasts the run.
    Base conventions;
    // The grader programs of the program folder; one for the whole run, as its hang count is.
    OfficeOperationGrader operations;
    return Main(commandLine, run, makeHooks(run, operations, conventions, options, windows));
}

} // namespace nv
