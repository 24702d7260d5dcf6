/*
 * Lists mounted CD-ROM volumes and reports the free space of a volume in KB, both through
 * QStorageInfo.
 */
#include "demos/storage_volumes.h"

#include "platform/run_error.h"

#include <QStorageInfo>
#include <limits>

namespace nv {

QStringList GetCdromDrives()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // The type is lowercased, so "ISO9660" and "UDF" also match.
        const QByteArray type = volume.fileSystemType().toLower();
        if (!volume.isValid() || (type != "iso9660" && type != "udf"))
            continue;
        QString root = volume.rootPath();
        if (!root.endsWith(u'/'))
            root += u'/';
        roots << root;
    }
    return roots;
}

qint64 FreeKBFromBytes(qint64 bytesAvailable)
{
    const qint64 kb = bytesAvailable / 1024;
    // Counts above 2147483647 KB, roughly 2 TiB, come back as -1.
    return kb > std::numeric_limits<int32_t>::max() ? -1 : kb;
}

qint64 GetDiskFreeKB(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        throw RunError(75, RunError::describe(75) + QStringLiteral(" (卷 ") + path + u')');
    return FreeKBFromBytes(volume.bytesAvailable());
}

} // namespace nv
