// checkdeltable: the table file a table-deletion question wants gone, deleted from the student
// folder. A name that would leave the student folder is logged and ignored.
#include "answers/result_packages.h"

#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"

#include <QFileInfo>

namespace nv {

namespace {

// Why the name (field 5 of the entry) is not a place inside the student folder, or empty.
QString outsideReason(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (text.startsWith(QLatin1Char('\\')) || (text.size() >= 2 && text[1] == QLatin1Char(':')))
        return QStringLiteral("是绝对路径");
    for (const QString& part : text.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        if (part == QLatin1String(".."))
            return QStringLiteral("含有\"..\"，会到考生文件夹之外");
    return {};
}

// The folder the file lies in, with links resolved, is the student folder or below it.
bool resolvesInside(const QString& file, const QString& studentFolder)
{
    const QString folder = QFileInfo(nativePath(studentFolder)).canonicalFilePath();
    const QString parent =
        QFileInfo(QFileInfo(nativePath(file)).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && !parent.isEmpty()
        && (parent == folder || parent.startsWith(folder + QLatin1Char('/')));
}

} // namespace

void ResultPackages::checkdeltable(const QString& convention)
{
    for (QString entry : convention.split(QStringLiteral("#B"))) {
        if (entry.isEmpty()
            || !entry.contains(QStringLiteral("checkdeltable"), Qt::CaseInsensitive))
            continue;
        entry.remove(QStringLiteral("#E"));
        entry.remove(QLatin1Char('\r'));
        entry.remove(QLatin1Char('\n'));
        const QStringList fields = entry.split(QLatin1Char('|'));
        if (fields.size() < 6 || fields[5] != QLatin1String("1"))
            continue;
        QString name = fields[4];
        if (!name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
            name += QStringLiteral(".dbf");
        if (const QString reason = outsideReason(name); !reason.isEmpty()) {
            host_.createlog(
                1, QStringLiteral("删除表文件\"%1\"%2，已忽略 checkdeltable").arg(name, reason));
            continue;
        }
        const QString file = ksPath_ + name;
        try {
            if (!fileExists(file))
                continue;
            if (!resolvesInside(file, ksPath_)) {
                host_.createlog(
                    1,
                    QStringLiteral("删除表文件\"%1\"经过链接到考生文件夹之外，已忽略 checkdeltable")
                        .arg(name));
                continue;
            }
            deleteFile(file);
        } catch (const RunError&) {
            // A file that cannot be deleted stays, as before.
        }
    }
}

} // namespace nv
