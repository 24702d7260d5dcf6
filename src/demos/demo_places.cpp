/*
 * Builds the path texts where a question's demonstration movie can lie and turns them into native
 * paths. DemoLevel and DemoSubject choose the two folder names, and DemoSubPath joins them under
 * "MediaFile". LocalDemoPath and ServerDemoPath then place a file under the program folder's
 * parent or under a server share, as backslash text. ShareNativePath maps "\\server\share\..."
 * text onto a native folder through ShareRoot. ExistingMovie finds the file that actually plays,
 * falling back to same-named videos in VideoExtensions order.
 */
#include "demos/demo_places.h"

#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace nv {

QString DemoLevel(const QString& gradeDesc, bool variant)
{
    QString level = gradeDesc;
    // This replace runs first, so a "1B" grade also takes the variant step: "1B" with the variant
    // flag gives "1A", then "1AJH".
    level.replace(QStringLiteral("1B"), QStringLiteral("1A"));
    if (variant)
        level.replace(QStringLiteral("1A"), QStringLiteral("1AJH"));
    return level;
}

QString DemoSubject(const QString& testStyle, int16_t examKind)
{
    return examKind == 5 ? QStringLiteral("PC技术") : testStyle;
}

QString DemoSubPath(const QString& level, const QString& subject)
{
    return QStringLiteral("MediaFile") + u'\\' + level + u'\\' + subject;
}

QString LocalDemoPath(const QString& programFolder, const QString& subPath, const QString& file)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder + QStringLiteral("..\\") + subPath + u'\\' + file;
}

QString ServerDemoPath(const QString& server, const QString& subPath, const QString& file)
{
    return QStringLiteral("\\\\") + server + QStringLiteral("\\等级考试\\") + subPath + u'\\'
        + file;
}

QString ShareRoot(const QString& server, const QString& share)
{
    const QString configured =
        programSetting(QStringLiteral("Shares/") + server + u'/' + share).trimmed();
    if (!configured.isEmpty())
        return configured;
    // A blank setting falls back to the mount folder: server "S1" with share "x" gives
    // "/mnt/S1/x".
    return QStringLiteral("/mnt/") + server + u'/' + share;
}

QString ShareNativePath(const QString& pathText, QString* shareRoot)
{
    if (shareRoot)
        shareRoot->clear();
    if (!pathText.startsWith(QStringLiteral("\\\\")))
        return nativePath(pathText);
    QString rest = pathText.mid(2);
    rest.replace(u'/', u'\\');
    const QStringList parts = rest.split(u'\\');
    // A text such as "\\server" with no share, or one with an empty server or share name, gives
    // the empty path and no root.
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return {};
    // Names of server and share are single folder names: nothing that climbs or roots.
    for (const QString& name : {parts[0], parts[1]})
        if (name == u".." || name == u".")
            return {};
    const QString root = ShareRoot(parts[0], parts[1]);
    if (shareRoot)
        *shareRoot = root;
    QStringList below = parts.mid(2);
    // This check comes after *shareRoot is set, so a refused rest still reports the share's root.
    if (below.contains(QStringLiteral("..")))
        return {};
    return nativePath(root + u'/' + below.join(u'/'));
}

const QStringList& VideoExtensions()
{
    static const QStringList extensions{QStringLiteral(".mp4"), QStringLiteral(".webm"),
                                        QStringLiteral(".mkv")};
    return extensions;
}

QString ExistingMovie(const QString& moviePath)
{
    if (moviePath.isEmpty())
        return {};
    const QString path = nativePath(moviePath);
    if (QFileInfo(path).isFile())
        return path;
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix, so "a.b.Swf" tries "a.b.mp4", then "a.b.webm",
    // then "a.b.mkv".
    const QString stem = info.path() + u'/' + info.completeBaseName();
    for (const QString& extension : VideoExtensions()) {
        const QString video = nativePath(stem + extension);
        if (QFileInfo(video).isFile())
            return video;
    }
    return {};
}

} // namespace nv
