/*
 * Turns a grader name into the command that starts it, or into a refusal text saying why it cannot
 * start. The trimmed name must stay inside the folder, and the file's first two bytes then decide
 * whether it runs directly or through the Windows launcher. The two-folder overload retries the
 * shipped grader in the shipped folder.
 */
#include "operation_grading/grader_program.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace nv {

namespace {

constexpr char NotInFolder[] = "程序文件夹中没有这个评分程序";

// The graders installed with the program, beside nvscore.
bool shipsWithProgram(const QString& name)
{
    // Blanks around the name are ignored, so " WinPing " matches too.
    return name.trimmed().compare(u"winping", Qt::CaseInsensitive) == 0;
}

// A name must stay inside the program folder: no root, no drive, no ".." step.
bool staysInside(const QString& name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    // A drive letter such as "C:" in second place marks an absolute Windows path.
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    // Both separators count, so a\..\b is refused, while a name like "..x" passes.
    const QStringList steps = QString(name).replace(u'\\', u'/').split(u'/');
    return !steps.contains(QStringLiteral(".."));
}

QString installedLauncher(const QString& launcher)
{
    if (launcher.isEmpty())
        return {};
    // A launcher containing a slash must be an executable file; any other launcher is searched on
    // PATH.
    if (launcher.contains(u'/')) {
        const QFileInfo info(launcher);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(launcher);
}

} // namespace

bool argumentTooLong(const QString& argumentText)
{
    // The +1 counts the terminating NUL, so a 131072-byte text needs 131073 bytes and is too long.
    return argumentText.toLocal8Bit().size() + 1 > MaxArgumentBytes;
}

GraderCommand GraderCommandFor(const QString& folder, const QString& name,
                               const QString& argumentText, const QString& launcher)
{
    GraderCommand command;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        command.refusal = QStringLiteral("评分程序名为空");
        return command;
    }
    if (!staysInside(trimmed)) {
        command.refusal = QStringLiteral("评分程序名不在程序文件夹内（不许用绝对路径或“..”）");
        return command;
    }
    const QString path = nativePath(folder + u'\\' + trimmed);
    const QFileInfo info(path);
    if (!info.isFile()) {
        command.refusal = QString::fromUtf8(NotInFolder);
        return command;
    }
    QFile file(path);
    QByteArray head;
    // A file that cannot be opened or has fewer than two bytes never reads as "MZ", so it is
    // started directly.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(2);
    if (head == "MZ") {
        const QString runner = installedLauncher(launcher);
        if (runner.isEmpty()) {
            command.refusal = QStringLiteral("这是 Windows 程序，没有安装启动器“") + launcher
                + QStringLiteral("”");
            return command;
        }
        command.program = runner;
        command.arguments = QStringList{path, argumentText};
        return command;
    }
    command.program = path;
    command.arguments = QStringList{argumentText};
    return command;
}

GraderCommand GraderCommandFor(const QString& folder, const QString& shippedFolder,
                               const QString& name, const QString& argumentText,
                               const QString& launcher)
{
    GraderCommand command = GraderCommandFor(folder, name, argumentText, launcher);
    // Falls back only when no file was found, the name is winping, and a shipped folder different
    // from the program folder is given.
    if (command.refusal != QString::fromUtf8(NotInFolder) || !shipsWithProgram(name)
        || shippedFolder.isEmpty() || QFileInfo(shippedFolder) == QFileInfo(folder))
        return command;
    GraderCommand shipped = GraderCommandFor(shippedFolder, name, argumentText, launcher);
    // When the second lookup also fails, the first refusal is kept and extended with the shipped
    // folder.
    if (!shipped.startable())
        command.refusal +=
            QStringLiteral("（随程序安装的文件夹“") + shippedFolder + QStringLiteral("”中也没有）");
    else
        command = shipped;
    return command;
}

} // namespace nv
