#include "platform/paths.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace nv {

namespace {

bool entryExists(const QString& nativeFullPath)
{
    struct stat st;
    return ::lstat(QFile::encodeName(nativeFullPath).constData(), &st) == 0;
}

// The name under which `wanted` exists in `folder` with letter case ignored. Several names that
// differ only in case are possible on Linux; the smallest one is taken so the choice is stable.
std::optional<QString> findIgnoringCase(const QString& folder, const QString& wanted)
{
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
    if (!dir)
        return std::nullopt;
    // Plain ASCII names (nearly all of them) are compared on the raw bytes without decoding.
    bool ascii = true;
    for (const QChar c : wanted)
        ascii = ascii && c.unicode() < 128;
    const QByteArray wantedBytes = ascii ? wanted.toLatin1() : QByteArray();
    std::optional<QString> best;
    while (dirent* e = ::readdir(dir)) {
        if (ascii) {
            if (::strcasecmp(e->d_name, wantedBytes.constData()) != 0)
                continue;
        }
        const QString name = QFile::decodeName(e->d_name);
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (!best || name < *best)
            best = name;
    }
    ::closedir(dir);
    return best;
}

QString joinNative(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

std::mutex programFolderMutex;
std::optional<QString> cachedProgramFolder;

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QDir::currentPath();
    buffer[n] = '\0';
    const QString exe = QFile::decodeName(buffer);
    return exe.left(std::max<qsizetype>(1, exe.lastIndexOf(QLatin1Char('/'))));
}

} // namespace

QString nativePath(const QString& pathText)
{
    QString rest = pathText;
    QString base;
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':') && rest.at(0).isLetter()
        && rest.at(0).unicode() < 128) {
        base = withoutTrailingSeparator(QDir::cleanPath(drivePath(rest.at(0).toUpper())));
        if (base.isEmpty() || !base.startsWith(QLatin1Char('/')))
            base = QStringLiteral("/") + base;
        rest = rest.mid(2);
    } else if (rest.startsWith(QLatin1Char('\\')) || rest.startsWith(QLatin1Char('/'))) {
        base = QStringLiteral("/");
    } else {
        base = QDir::currentPath();
    }

    QString normalised = rest;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normalised.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString result = base;
    // Once a component is missing nothing below it can exist, so no more folder scans.
    bool searching = true;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            const qsizetype slash = result.lastIndexOf(QLatin1Char('/'));
            result = slash <= 0 ? QStringLiteral("/") : result.left(slash);
            // "..", like the original's path handling, is taken by name: a missing folder
            // before it does not stop the search of the names after it.
            searching = entryExists(result);
            continue;
        }
        const QString exact = joinNative(result, part);
        if (searching && !entryExists(exact)) {
            if (const auto found = findIgnoringCase(result, part)) {
                result = joinNative(result, *found);
                continue;
            }
            searching = false;
        }
        result = exact;
    }
    return result;
}

QString programFolder()
{
    std::lock_guard lock(programFolderMutex);
    if (!cachedProgramFolder) {
        const QString fromEnvironment = qEnvironmentVariable("NVSCORE_PROGRAM_DIR");
        const QString folder = fromEnvironment.isEmpty() ? executableFolder() : fromEnvironment;
        cachedProgramFolder = withoutTrailingSeparator(QDir::cleanPath(QDir(folder).absolutePath()));
    }
    return *cachedProgramFolder;
}

void resetProgramFolderCache()
{
    std::lock_guard lock(programFolderMutex);
    cachedProgramFolder.reset();
}

} // namespace nv
