// The volumes the demonstrations use: CD-ROM drives (the mounted iso9660 and udf volumes) and
// the free space of a volume, both through QStorageInfo.
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

// Root folders (native, ending in "/") of the mounted CD-ROM volumes, in mount order.
QStringList GetCdromDrives();
// Free space in KB of the volume that holds `path` (a native path), as the 32-bit whole number
// of the original: −1 when it does not fit. Throws RunError 75 when the volume cannot be read.
qint64 GetDiskFreeKB(const QString& path);
// The same rule on a byte count.
qint64 FreeKBFromBytes(qint64 bytesAvailable);

} // namespace nv
