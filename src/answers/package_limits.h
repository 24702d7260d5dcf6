// How much one result package (with the packages nested in it) may unpack to, so that a zip bomb
// cannot fill the student's disk. Read from nvscore.ini; a missing or unreadable value gives the
// default.
#pragma once
#include <QString>
#include <QtGlobal>

namespace nv {

namespace setting {
inline const char* PackageMaxBytes = "Packages/MaxUnpackedBytes"; // 536870912 (512 MiB)
inline const char* PackageMaxEntries = "Packages/MaxEntries";     // 100000
} // namespace setting

struct PackageLimits {
    qint64 maxBytes = qint64(512) * 1024 * 1024;
    qint64 maxEntries = 100000;

    static PackageLimits fromSettings();
};

} // namespace nv
