// The nvscore executable: program options, then the run. A silent run grades under a core
// application with the libraries linked here; a run that shows a window hands the program to the
// window module (window_module.h), which brings the widget application and the windows.
#include "program_run.h"
#include "run/app_options.h"
#include "run/command_line.h"
#include "run/display.h"
#include "run/logs.h"
#include "run/program_exit.h"
#include "run/runtime_folder.h"
#include "window_module.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Whether the run may show a window: the manual start, or a report asked for, on a desktop. Any
// other run grades silently and never builds the widget application (nor loads the fonts it
// reads when it ends, nor the window module); its messages go to standard error and the logs.
// A manual start without a desktop ends there, in start-up, with its own message.
bool runShowsWindows(const QString& commandLineText)
{
    const nv::CommandLine line = nv::parseCommandLine(commandLineText);
    return (line.manualStart || line.ShowReport.value_or(false)) && nv::displayVariablesSet();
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
    if (runShowsWindows(parsed.commandLine)) {
        QString problem;
        const NvscoreWindowMain windowMain = nv::loadWindowModule(&problem);
        if (!windowMain) {
            std::fprintf(stderr, "nvscore: %s\n", problem.toLocal8Bit().constData());
            nv::RunLogs::RunTraceLog(problem);
            return nv::exitcode::NoWindowModule;
        }
        return windowMain(&argc, argv);
    }
    QCoreApplication app(argc, argv);
    return nv::RunProgram(parsed.commandLine, parsed.options, nullptr);
}
