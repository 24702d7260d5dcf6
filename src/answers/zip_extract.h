// Unpacks a zip package into a folder (libzip), replacing files that exist. Nothing lands outside
// the folder: entries named with "..", absolute names (a leading separator or a drive) and links
// are refused and reported while the other entries still unpack. A package that would unpack to
// more than its budget allows is refused whole before anything is written.
#pragma once
#include "answers/package_limits.h"

#include <QList>
#include <QString>

namespace nv {

struct RefusedEntry {
    QString name;   // the entry's name as stored in the package
    QString reason; // why it was not unpacked
};

enum class ExtractStatus {
    Extracted,  // every entry that was not refused is unpacked (the component's result 0)
    Unreadable, // not a package, damaged, or an entry could not be read or written
    OverLimit,  // more entries or bytes than the budget allows
};

struct ExtractResult {
    ExtractStatus status = ExtractStatus::Extracted;
    QString error; // what went wrong, naming the package, when not Extracted
    QList<RefusedEntry> refused;
    bool ok() const { return status == ExtractStatus::Extracted; }
};

// What a package and the packages nested in it may still unpack to; every extraction takes its
// share, so nesting does not multiply the limits.
struct ExtractBudget {
    explicit ExtractBudget(const PackageLimits& limits)
        : bytesLeft(limits.maxBytes), entriesLeft(limits.maxEntries), limits(limits)
    {}
    qint64 bytesLeft;
    qint64 entriesLeft;
    PackageLimits limits;
};

// packageText and folderText are path texts; the folder is created when missing. Entry names
// without the UTF-8 flag are read in the code page, as the exam machines wrote them.
ExtractResult extractPackage(const QString& packageText, const QString& folderText,
                             ExtractBudget& budget);

} // namespace nv
