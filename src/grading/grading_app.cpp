/*
 * Runs one grading pass without a window and hands in once: through the pass's handUp hook when
 * the pass calls it, else after printing the hand-in summary on standard output. The installed
 * operation grader is held in one function-local slot, and a ProgramExit from the pass or the
 * hand-in becomes the returned exit code.
 */
#include "grading/grading_app.h"
#include "grading/grading_pass.h"
#include "grading/hand_in.h"
#include "grading/no_operation_grader.h"
#include "grading/progress_sink.h"
#include "grading/report_view.h"
#include "run/app_options.h"
#include "run/program_exit.h"
#include "run/run_state.h"
#include "run/shell_helpers.h"
#include "run/x_paras.h"
#include <cstdio>

namespace nv {

namespace {

// Created on first use and kept until the program ends; it stays null until a grader is installed.
std::unique_ptr<OperationGrader>& InstalledGrader()
{
    static std::unique_ptr<OperationGrader> grader;
    return grader;
}

} // namespace

PassParameters PassParametersFromXParas()
{
    PassParameters p;
    p.IsDemo = XParas().IsDemo();
    p.IsOperation = XParas().IsOperation();
    p.SubjectCode = XParas().SubjectCode();
    return p;
}

void InstallOperationGrader(std::unique_ptr<OperationGrader> grader)
{
    InstalledGrader() = std::move(grader);
}

OperationGrader& InstalledOperationGrader()
{
    static NoOperationGrader none;
    return InstalledGrader() ? *InstalledGrader() : none;
}

int RunGradingAndReport()
{
    ProgressSink silent;
    ReportView noWindow;
    OperationGrader& operations = InstalledOperationGrader();
    const ExamClientSender send = X11ExamClientSender();
    const QString resultJson = appOptions().resultJsonPath;

    PassHooks hooks;
    hooks.switchToUsKeyboard = [] { SwitchKeyboardLayout(QStringLiteral("04090409"), 0); };
    hooks.emptyRecycledFolder = [] { EmptyRecycledFolder(); };
    // Set only once the pass exists, since the hook is handed to the pass's constructor and reads
    // the pass later.
    GradingPass* current = nullptr;
    bool handedIn = false;
    hooks.handUp = [&] {
        handedIn = true;
        HandUp(*current, send, resultJson);
    };
    GradingPass pass(silent, noWindow, operations, PassParametersFromXParas(), std::move(hooks));
    current = &pass;
    try {
        pass.run();
        // True when the pass already handed in through the hook, so the run does not hand in
        // twice.
        if (handedIn)
            return exitcode::Completed;
        // The report was asked for; without a report window the summary goes to standard output
        // and the run hands in as the window's close would.
        std::fprintf(stdout, "%s\n", HandInText(pass.HandInSummary).toUtf8().constData());
        std::fflush(stdout);
        HandUp(pass, send, resultJson);
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return exitcode::Completed;
}

} // namespace nv
