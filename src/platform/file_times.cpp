/*
 * Reads an entry's times through core::readEntryTimes and sets them with utimensat, converting
 * between QDateTime and milliseconds or timespec.
 */
#include "platform/file_errors.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace nv {

namespace {

timespec toTimespec(const QDateTime& t)
{
    // An invalid time becomes UTIME_OMIT, so utimensat leaves that time as it is.
    if (!t.isValid())
        return {0, UTIME_OMIT};
    const qint64 ms = t.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    // Division truncates toward zero, so times before 1970 carry the remainder into the seconds:
    // -1500 ms gives -2 s plus 500000000 ns.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return {time_t(seconds), long(rest * 1000000)};
}

} // namespace

FileTimes getFileTimes(const QString& path)
{
    const std::optional<core::EntryTimes> read =
        core::readEntryTimes(QFile::encodeName(nativePath(path)).toStdString());
    // An empty result is the only sign of failure, and errno is taken as the failed read left it.
    if (!read)
        throwFromErrno(errno, path);
    FileTimes times;
    if (read->createdMs)
        times.created = QDateTime::fromMSecsSinceEpoch(*read->createdMs);
    times.lastAccess = QDateTime::fromMSecsSinceEpoch(read->lastAccessMs);
    times.lastWrite = QDateTime::fromMSecsSinceEpoch(read->lastWriteMs);
    return times;
}

void setFileTimes(const QString& path, const QDateTime& lastAccess, const QDateTime& lastWrite)
{
    const QByteArray native = QFile::encodeName(nativePath(path));
    const timespec times[2] = {toTimespec(lastAccess), toTimespec(lastWrite)};
    if (::utimensat(AT_FDCWD, native.constData(), times, 0) != 0)
        throwFromErrno(errno, path);
}

} // namespace nv
