/*
 * Decides whether a path stays inside a folder, and whether a path must be kept from removal. Both
 * compare cleaned native paths and, where they exist, their link-resolved forms. staysInFolder
 * tests the path as written and then resolved, so a link leading out fails. isProtectedFolder
 * matches the root, home, each drive letter's native form, and any path equal to or containing the
 * program folder or the student folder.
 */
#include "operations/folder_guard.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace nv {

namespace {

bool isWithin(const QString& path, const QString& folder)
{
    // Matching stops at a separator: "/ab" is not within "/a", while "/a" and "/a/b" are. The root
    // holds every absolute path.
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The native path with links resolved as far as it exists; the rest as written.
QString resolved(const QString& native)
{
    // Walks up until an existing entry or link is found, canonicalises that part and appends the
    // rest unchanged. Example: "/x/new/f" with only "/x" existing gives canonical("/x") +
    // "/new/f".
    QString existing = QDir::cleanPath(native);
    QString rest;
    while (!existing.isEmpty() && existing != QLatin1String("/")) {
        const QFileInfo info(existing);
        if (info.exists() || info.isSymLink())
            break;
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest = existing.mid(slash) + rest;
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) // a dangling link: it leads nowhere we can vouch for
        return {};
    return QDir::cleanPath(canonical + rest);
}

} // namespace

bool staysInFolder(const QString& path, const QString& folder)
{
    const QString root = QDir::cleanPath(nativePath(folder));
    const QString native = QDir::cleanPath(nativePath(path));
    // nativePath takes ".." by name, so a climb out of the folder shows here.
    if (!isWithin(native, root))
        return false;
    const QString rootResolved = resolved(root);
    const QString pathResolved = resolved(native);
    // A path that cannot be resolved fails, while a root that cannot be resolved falls back to its
    // written form.
    return !pathResolved.isEmpty()
        && isWithin(pathResolved, rootResolved.isEmpty() ? root : rootResolved);
}

bool isProtectedFolder(const QString& path, const QString& studentFolder)
{
    const QString native = QDir::cleanPath(nativePath(path));
    QStringList forms{native};
    const QString real = resolved(native);
    if (!real.isEmpty())
        forms << real;
    QStringList keep{QStringLiteral("/"), QDir::cleanPath(QDir::homePath())};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        keep << QDir::cleanPath(nativePath(QString(QLatin1Char(letter)) + QStringLiteral(":\\")));
    QStringList held;
    QStringList holders{programFolder()};
    if (!studentFolder.isEmpty())
        holders << nativePath(studentFolder);
    for (const QString& folder : holders) {
        const QString clean = QDir::cleanPath(folder);
        held << clean;
        const QString r = resolved(clean);
        if (!r.isEmpty())
            held << r;
    }
    for (const QString& form : forms) {
        if (keep.contains(form))
            return true;
        for (const QString& h : held)
            if (isWithin(h, form))
                return true;
    }
    return false;
}

} // namespace nv
