/*
 * Moves files to the desktop trash and empties trash entries whose recorded original paths lie
 * under a folder. moveToTrash relies on Qt's trash support and then checks where the entry landed.
 * emptyTrashFrom scans the home trash and the two per-volume trash folders of the volume holding
 * the folder, reads the Path= line of each .trashinfo file and, when that path is inside the
 * folder, removes the trashed item and its info file.
 */
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace nv {

namespace {

QString homeTrash()
{
    // The home trash under the user's data location, such as ~/.local/share/Trash.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash");
}

// The folder at the top of the file system that holds `native` (where a per-volume trash lives).
QString mountTopOf(const QString& native)
{
    struct stat st;
    if (::stat(QFile::encodeName(native).constData(), &st) != 0)
        return {};
    QString top = native;
    // Climbs one parent at a time while the parent has the same device number, stopping at the
    // mount point: /mnt/usb/a on a volume mounted at /mnt/usb gives /mnt/usb, because /mnt is on
    // another device.
    while (top != QLatin1String("/")) {
        const qsizetype slash = top.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash <= 0 ? QStringLiteral("/") : top.left(slash);
        struct stat up;
        if (::stat(QFile::encodeName(parent).constData(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        top = parent;
    }
    return top;
}

// The original path recorded in a trash info file, absolute; empty when unreadable.
QString originalPathOf(const QString& infoFile, const QString& topFolder)
{
    QFile f(infoFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (!line.startsWith("Path="))
            continue;
        // The value is percent-encoded; a relative path, as per-volume trashes store it, is taken
        // from the volume's top, and cleanPath removes '..' and doubled slashes so the caller's
        // prefix test compares like with like.
        const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
        if (path.isEmpty())
            return {};
        return QDir::cleanPath(
            path.startsWith(QLatin1Char('/')) ? path : topFolder + QLatin1Char('/') + path);
    }
    return {};
}

void emptyTrashDirectory(const QString& trash, const QString& topFolder, const QString& inside)
{
    QDir info(trash + QStringLiteral("/info"));
    const QStringList entries =
        info.entryList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        const QString original = originalPathOf(info.filePath(entry), topFolder);
        // inside ends in '/', so folder /a/b does not match entries from /a/bc; an unreadable info
        // file gives an empty path, which never matches.
        if (!original.startsWith(inside))
            continue;
        // The item in files/ has the info file's name without its .trashinfo suffix.
        const QString name = entry.left(entry.size() - int(qstrlen(".trashinfo")));
        // Errors are ignored so one unremovable item does not stop the rest; the info file is
        // removed either way.
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::path(
                QFile::encodeName(trash + QStringLiteral("/files/") + name).toStdString()),
            ignored);
        QFile::remove(info.filePath(entry));
    }
}

} // namespace

QString moveToTrash(const QString& path)
{
    const QString native = nativePath(path);
    // A dangling symbolic link fails exists() yet can still be trashed, so it is let through.
    if (!QFileInfo::exists(native) && !QFileInfo(native).isSymLink())
        return {};
    // Without the user's data folder Qt 6.4 puts files/ and info/ into the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString trashed;
    if (!QFile::moveToTrash(native, &trashed))
        return {};
    noteFolderChanged(path);
    if (QDir::isAbsolutePath(trashed))
        return trashed;
    // A trash in the current folder is no trash: put the entry back and report failure.
    const QString misplaced = QDir::current().absoluteFilePath(trashed);
    ::rename(QFile::encodeName(misplaced).constData(), QFile::encodeName(native).constData());
    const QString name = QFileInfo(misplaced).fileName();
    // The info file lies in info/ beside files/, named after the trashed entry with .trashinfo
    // added.
    QFile::remove(QFileInfo(misplaced).dir().absoluteFilePath(QStringLiteral("../info/") + name
                                                              + QStringLiteral(".trashinfo")));
    return {};
}

void emptyTrashFrom(const QString& folder)
{
    const QString native = QDir::cleanPath(nativePath(folder));
    // For the root every absolute path is inside, so the home trash is emptied whole and no volume
    // trash is looked at.
    if (native == QLatin1String("/"))
        return emptyTrashDirectory(homeTrash(), QStringLiteral("/"), QStringLiteral("/"));
    const QString inside = native + QLatin1Char('/');
    emptyTrashDirectory(homeTrash(), QStringLiteral("/"), inside);
    // A folder that cannot be stat'ed has no volume to look at, so only the home trash is emptied.
    const QString top = mountTopOf(native);
    if (top.isEmpty())
        return;
    const QString uid = QString::number(::getuid());
    // At '/' the prefix is empty so the trash paths do not begin with '//'.
    const QString prefix = top == QLatin1String("/") ? QString() : top;
    // Both per-volume forms are tried, the user's own .Trash-uid and the shared .Trash/uid; a
    // missing folder lists no entries.
    emptyTrashDirectory(prefix + QStringLiteral("/.Trash-") + uid, top, inside);
    emptyTrashDirectory(prefix + QStringLiteral("/.Trash/") + uid, top, inside);
}

} // namespace nv
