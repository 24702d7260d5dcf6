// The nvscore executable: program options, the Qt application, then start-up on the command-line
// text. The windows and steps after start-up are wired in makeHooks().
#include "answers/create_answer.h"
#include "data/jet_import.h"
#include "grading_app.h"
#include "manual_start_run.h"
#include "operation_grading/office_operation_grader.h"
#include "operations/base.h"
#include "platform/carried_errors.h"
#include "platform/settings.h"
#include "report_window_run.h"
#include "run/app_options.h"
#include "run/command_line.h"
#include "run/display.h"
#include "run/program_exit.h"
#include "run/result_path.h"
#include "run/run_context.h"
#include "run/runtime_folder.h"
#include "run/startup.h"
#include "run/user_dialogs.h"
#include "ui/dialogs.h"
#include "ui/qt_translation.h"

#include "demos/flash_movie.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

// What follows start-up on the run: the report (which grades the paper), answer generation of a
// "create" run and the manual-start window.
nv::StartupHooks makeHooks(nv::RunContext& run, nv::OperationGrader& operations, nv::Base& windows,
                           const nv::AppOptions& options)
{
    nv::StartupHooks hooks;
    // Without a desktop nobody could leave the report window: such runs print the hand-in text
    // and hand in at once, as do subjective-grading runs, whose report stays hidden.
    hooks.ShowReport = [&run, &operations, &windows, options] {
        // The databases are known now, before anything is graded: a result file in their place
        // would replace the paper.
        if (const QString problem =
                nv::ResultPathProblem(options.resultJsonPath, nv::RunDatabaseFiles(run));
            !options.resultJsonPath.isEmpty() && !problem.isEmpty()) {
            std::fprintf(stderr, "nvscore: %s\n", problem.toLocal8Bit().constData());
            return nv::exitcode::UsageError;
        }
        if (run.inputs().ShowReport && !run.inputs().SubjectiveMode && nv::displayVariablesSet())
            return nv::RunReportWindow(run, &operations, windows, options.resultJsonPath);
        // People at a terminal (or who ask with --summary) see the scores of a silent run.
        return nv::RunGradingAndReport(run, &operations, options.resultJsonPath,
                                       options.summary || isatty(STDOUT_FILENO));
    };
    hooks.ShowManualStart = [&run, &operations, &windows, options] {
        return nv::RunManualStart(run, operations, windows, options.resultJsonPath);
    };
    hooks.CreateAnswer = [&run, &windows] {
        nv::RunPackageHost host(run.logs, nv::hasDisplay() ? &nv::userDialogs() : nullptr);
        nv::CreateAnswer({run.AnalysisDb.get(),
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

// Whether the run may show a window: the manual start, or a report asked for on a desktop. Any
// other run grades silently and never builds the widget application (nor loads the fonts it
// reads when it ends); its messages go to standard error and the logs.
bool runShowsWindows(const QString& commandLineText)
{
    const nv::CommandLine line = nv::parseCommandLine(commandLineText);
    return line.manualStart || (line.ShowReport.value_or(false) && nv::displayVariablesSet());
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const nv::ParsedArguments parsed = nv::parseArguments(arguments);
    switch (parsed.action) {
    case nv::ParsedArguments::Action::Help:
        std::fputs(nv::usageText().toLocal8Bit().constData(), stdout);
        return nv::exitcode::Completed;
    case nv::ParsedArguments::Action::Version:
        std::printf("nvscore %s\n", NVSCORE_VERSION);
        return nv::exitcode::Completed;
    case nv::ParsedArguments::Action::Error:
        std::fprintf(stderr, "nvscore: %s\n%s", parsed.error.toLocal8Bit().constData(),
                     nv::usageText().toLocal8Bit().constData());
        return nv::exitcode::UsageError;
    case nv::ParsedArguments::Action::Run:
        break;
    }

    // Silent runs and scripts work on machines without a desktop.
    if (!nv::displayVariablesSet())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    nv::provideRuntimeFolder();
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<nv::WidgetDialogs> dialogs; // message boxes and the password prompt of start-up
    if (runShowsWindows(parsed.commandLine)) {
        nv::PrepareFlashBackend(); // before the application: the demonstration player's web engine
        app = std::make_unique<QApplication>(argc, argv);
        // Qt's own buttons in the program's language; without the translation they stay English.
        if (QString problem; !nv::installQtTranslation(
                *app, nv::programSetting(QString::fromLatin1(nv::setting::Locale)), &problem))
            std::fprintf(stderr, "nvscore: %s\n", problem.toLocal8Bit().constData());
        dialogs = std::make_unique<nv::WidgetDialogs>();
        nv::setUserDialogs(dialogs.get());
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    nv::applyCarriedErrorSetting(); // the debug trace of errors carried on past, when asked for
    nv::installJetImport(); // Access files where a database is expected are imported on open

    nv::RunContext run;
    // The Windows-operation component of the run: answer generation runs its conventions on it,
    // so the date of the last day line lasts the run.
    nv::Base windows;
    // The grader programs of the program folder; one for the whole run, as its hang count is.
    nv::OfficeOperationGrader operations;
    return nv::Main(parsed.commandLine, run, makeHooks(run, operations, windows, parsed.options));
}
