// The window module's entry point (window_module.h): the widget application with Qt's own texts
// in the program's language and the windowed dialogs of start-up, then the run with its windows.
#include "demos/flash_movie.h"
#include "manual_start_run.h"
#include "platform/settings.h"
#include "program_run.h"
#include "report_window_run.h"
#include "run/app_options.h"
#include "run/user_dialogs.h"
#include "ui/dialogs.h"
#include "ui/qt_translation.h"
#include "window_module.h"

#include <QApplication>
#include <cstdio>

extern "C" Q_DECL_EXPORT int nvscore_window_main_v1(int* argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < *argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const nv::ParsedArguments parsed = nv::parseArguments(arguments);

    nv::PrepareFlashBackend(); // before the application: the demonstration player's web engine
    QApplication app(*argc, argv);
    // Qt's own buttons in the program's language; without the translation they stay English.
    if (QString problem; !nv::installQtTranslation(
            app, nv::programSetting(QString::fromLatin1(nv::setting::Locale)), &problem))
        std::fprintf(stderr, "nvscore: %s\n", problem.toLocal8Bit().constData());
    nv::WidgetDialogs dialogs; // message boxes and the password prompt of start-up
    nv::setUserDialogs(&dialogs);

    static constexpr nv::WindowRuns windows{&nv::RunReportWindow, &nv::RunManualStart};
    const int code = nv::RunProgram(parsed.commandLine, parsed.options, &windows);
    nv::setUserDialogs(nullptr);
    return code;
}

// The signature window_module.h promises.
static_assert(std::is_same_v<decltype(&nvscore_window_main_v1), NvscoreWindowMain>);
