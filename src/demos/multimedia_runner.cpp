/*
 * Runs a question's ".a5r" media through the configured runner. RunMultimedia normalises the name
 * and sets the screen-saver flag for the whole run. It then checks that the file lies directly in
 * the program folder's "xtras", builds the command with GraderCommandFor and waits for it in its
 * own process group. Refusals go to the logs; only an empty name gets a box.
 */
#include "demos/multimedia_runner.h"

#include "demos/group_process.h"
#include "operation_grading/grader_program.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "run/logs.h"

#include <QFileInfo>

namespace nv {

QString MultimediaFileName(const QString& mediaName)
{
    const QString name = mediaName.trimmed();
    // This is a substring test, so "clip.a5r.bak" is kept as it is, while "clip" becomes
    // "clip.a5r".
    if (name.contains(QStringLiteral(".a5r"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".a5r");
}

void RunMultimedia(const QString& mediaName, const MultimediaRun& run)
{
    if (mediaName.trimmed().isEmpty()) {
        run.box(QStringLiteral("无法确认多媒体文件名，请确认多媒体文件位置是否正确？"),
                QStringLiteral("评分"));
        return;
    }
    const QString name = MultimediaFileName(mediaName);
    if (run.screenSaver)
        run.screenSaver->setRunning(true);
    // Whatever ends the run, the flag goes back: left set, it would outlast the player.
    struct Reset {
        ScreenSaverFlag* flag;
        ~Reset()
        {
            if (flag)
                flag->setRunning(false);
        }
    } reset{run.screenSaver};

    const QString mediaText = run.programFolder + QStringLiteral("\\xtras\\") + name;
    // The name comes from the question bank: it must name a file inside "xtras".
    const bool inside = !name.contains(u'/') && !name.contains(u'\\');
    const QString media = nativePath(mediaText);
    if (!inside || !QFileInfo(media).isFile()) {
        if (run.logs)
            run.logs->PingLog(QStringLiteral("文件") + mediaText + QStringLiteral(" 未找到！"));
        return;
    }
    const GraderCommand command =
        GraderCommandFor(run.programFolder, programSetting(setting::MultimediaRunner), media,
                         programSetting(setting::WindowsLauncher));
    if (!command.startable()) {
        if (run.logs)
            run.logs->createlog(4, QStringLiteral("[cmdMedi_Click]") + command.refusal);
        return;
    }
    // Only a failed start is logged; a time-out or a normal end is not.
    if (RunInOwnGroup(command.program, command.arguments, run.timeoutMs) == GroupRunEnd::StartFailed
        && run.logs)
        run.logs->createlog(
            4, QStringLiteral("[cmdMedi_Click]") + QStringLiteral("无法启动") + command.program);
}

} // namespace nv
