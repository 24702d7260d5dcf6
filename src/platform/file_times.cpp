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

QDateTime fromStatx(const statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

timespec toTimespec(const QDateTime& t)
{
    if (!t.isValid())
        return {0, UTIME_OMIT};
    const qint64 ms = t.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return {time_t(seconds), long(rest * 1000000)};
}

} // namespace

FileTimes getFileTimes(const QString& path)
{
    const QByteArray native = QFile::encodeName(nativePath(path));
    struct statx sx;
    if (::statx(AT_FDCWD, native.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        throwFromErrno(errno, path);
    FileTimes times;
    if (sx.stx_mask & STATX_BTIME)
        times.created = fromStatx(sx.stx_btime);
    times.lastAccess = fromStatx(sx.stx_atime);
    times.lastWrite = fromStatx(sx.stx_mtime);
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
