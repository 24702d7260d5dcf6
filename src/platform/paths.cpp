/*
 * Resolves program path texts to native Linux paths through core::walkNativePath, supplying drive
 * roots from the program settings and a letter-case-ignoring name lookup. The lookup reads folders
 * directly, or, while at least one FolderListingScope lives, uses listings kept per folder in a
 * mutex-guarded map, each stamped with the folder's modification time. The platform's file
 * functions patch those listings through noteEntryAdded and noteEntryRemoved; any other change
 * shows as a new modification time, which makes the next lookup read the folder again. The program
 * folder is computed once and kept until it is reset.
 */
#include "platform/paths.h"

#include "platform/core/folders.h"
#include "platform/core/path_walk.h"
#include "platform/folder_listing.h"
#include "platform/settings.h"
#include "platform/u16_text.h"

#include <QHash>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace nv {

namespace {

// Listings kept while a FolderListingScope lives: case-folded name -> names in the folder.
struct FolderListing {
    // The folder's modification time when the listing was read or last patched; a different stat
    // time marks the listing stale.
    struct timespec modified {};
    // Keyed by case-folded name; each value holds every on-disk spelling with that folding.
    QHash<QString, QStringList> names;
};
std::mutex listingMutex;
// Count of live scopes: listings are used only while it is above zero and are cleared when it
// falls back to zero.
int listingScopes = 0;
QHash<QString, FolderListing> listings;

bool modifiedAt(const QString& folder, struct timespec& when)
{
    struct stat st;
    // An empty folder text stands for the root.
    if (::stat(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData(), &st)
        != 0)
        return false;
    when = st.st_mtim;
    return true;
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::optional<QString> smallest(const QStringList& names)
{
    if (names.isEmpty())
        return std::nullopt;
    // Plain QString order, so "File" wins over "file".
    return *std::min_element(names.begin(), names.end());
}

// Caller holds listingMutex.
FolderListing* keptListing(const QString& folder)
{
    struct timespec now {};
    // A folder that can no longer be stat'ed loses its listing, and the caller falls back to
    // reading the folder directly.
    if (!modifiedAt(folder, now)) {
        listings.remove(folder);
        return nullptr;
    }
    auto it = listings.find(folder);
    // Reused only while the modification time matches to the nanosecond.
    if (it != listings.end() && sameTime(it->modified, now))
        return &*it;
    DIR* dir =
        ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
    if (!dir)
        return nullptr;
    FolderListing listing;
    listing.modified = now;
    while (dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        listing.names[name.toCaseFolded()] << name;
    }
    ::closedir(dir);
    // insert replaces any stale listing; the returned pointer is used only while listingMutex is
    // held.
    return &*listings.insert(folder, std::move(listing));
}

std::optional<QString> findIgnoringCaseUncached(const QString& folder, const QString& wanted);

// The name under which `wanted` exists in `folder` with letter case ignored. Several names that
// differ only in case are possible on Linux; the smallest one is taken so the choice is stable.
std::optional<QString> findIgnoringCase(const QString& folder, const QString& wanted)
{
    {
        std::lock_guard lock(listingMutex);
        // The lock is released before the uncached read, so that read does not hold other threads.
        if (listingScopes > 0) {
            if (FolderListing* listing = keptListing(folder))
                return smallest(listing->names.value(wanted.toCaseFolded()));
        }
    }
    return findIgnoringCaseUncached(folder, wanted);
}

// Splits a native path into its folder and name.
std::pair<QString, QString> folderAndName(const QString& nativeFullPath)
{
    const qsizetype slash = nativeFullPath.lastIndexOf(QLatin1Char('/'));
    // A bare name lies in the process's current folder.
    if (slash < 0)
        return {QDir::currentPath(), nativeFullPath};
    return {slash == 0 ? QStringLiteral("/") : nativeFullPath.left(slash),
            nativeFullPath.mid(slash + 1)};
}

void followEntry(const QString& nativeFullPath, bool added)
{
    std::lock_guard lock(listingMutex);
    // Nothing to patch when no scope lives or no folder is kept; a folder never read is read in
    // full on its next lookup.
    if (listingScopes == 0 || listings.isEmpty())
        return;
    const auto [folder, name] = folderAndName(nativeFullPath);
    auto it = listings.find(folder);
    if (it == listings.end())
        return;
    struct timespec now {};
    if (!modifiedAt(folder, now)) {
        listings.erase(it);
        return;
    }
    QStringList& names = it->names[name.toCaseFolded()];
    // Removing first keeps a name from being listed twice when it is added again.
    names.removeAll(name);
    if (added)
        names << name;
    // Taking the new modification time marks the patched listing as current, so this change alone
    // does not force a re-read.
    it->modified = now;
}

std::optional<QString> findIgnoringCaseUncached(const QString& folder, const QString& wanted)
{
    DIR* dir =
        ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
    if (!dir)
        return std::nullopt;
    // Plain ASCII names (nearly all of them) are compared on the raw bytes without decoding.
    bool ascii = true;
    // A name with any non-ASCII character skips the byte filter and is compared only after
    // decoding.
    for (const QChar c : wanted)
        ascii = ascii && c.unicode() < 128;
    const QByteArray wantedBytes = ascii ? wanted.toLatin1() : QByteArray();
    std::optional<QString> best;
    while (dirent* e = ::readdir(dir)) {
        if (ascii) {
            // strcasecmp is a cheap first filter; the decoded compare below still decides.
            if (::strcasecmp(e->d_name, wantedBytes.constData()) != 0)
                continue;
        }
        const QString name = QFile::decodeName(e->d_name);
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Of several matches the smallest is kept, the same choice smallest() makes for kept
        // listings.
        if (!best || name < *best)
            best = name;
    }
    ::closedir(dir);
    return best;
}

QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The walk over the program's own settings (Drives/X) and, while a FolderListingScope lives, its
// kept folder listings; entries and the current folder are looked up as the grader programs do.
class ProgramPathWalk : public core::PosixPathWalk {
public:
    std::u16string driveRoot(char16_t upperLetter) const override
    {
        // The configured drive path is cleaned, stripped of trailing slashes and made absolute; an
        // empty setting maps the drive to "/".
        QString base = withoutTrailingSeparator(QDir::cleanPath(drivePath(QChar(upperLetter))));
        if (base.isEmpty() || !base.startsWith(QLatin1Char('/')))
            base = QStringLiteral("/") + base;
        return base.toStdU16String();
    }
    std::optional<std::u16string> findIgnoringCase(const std::u16string& folder,
                                                   const std::u16string& name) const override
    {
        const std::optional<QString> found = nv::findIgnoringCase(QString::fromStdU16String(folder),
                                                                  QString::fromStdU16String(name));
        return found ? std::optional(found->toStdU16String()) : std::nullopt;
    }
};

std::mutex programFolderMutex;
std::optional<QString> cachedProgramFolder;

} // namespace

FolderListingScope::FolderListingScope()
{
    std::lock_guard lock(listingMutex);
    ++listingScopes;
}

FolderListingScope::~FolderListingScope()
{
    std::lock_guard lock(listingMutex);
    // The last scope to end drops every listing, so kept data does not outlive the scopes.
    if (--listingScopes == 0)
        listings.clear();
}

void noteFolderChanged(const QString&)
{
    std::lock_guard lock(listingMutex);
    // The path text is not used: every listing is dropped.
    listings.clear();
}

void noteEntryAdded(const QString& nativeFullPath) { followEntry(nativeFullPath, true); }
void noteEntryRemoved(const QString& nativeFullPath) { followEntry(nativeFullPath, false); }

QString nativePath(const QString& pathText)
{
    return QString::fromStdU16String(core::walkNativePath(u16View(pathText), ProgramPathWalk()));
}

QString programFolder()
{
    std::lock_guard lock(programFolderMutex);
    // Computed on first use and kept until resetProgramFolderCache.
    if (!cachedProgramFolder)
        cachedProgramFolder = QFile::decodeName(core::programFolderPath().c_str());
    return *cachedProgramFolder;
}

QString shippedProgramsFolder() { return QFile::decodeName(core::executableFolderPath().c_str()); }

void resetProgramFolderCache()
{
    std::lock_guard lock(programFolderMutex);
    cachedProgramFolder.reset();
}

QString shownPath(const QString& pathText)
{
    QString path = nativePath(pathText);
    // Trailing separators are removed, except that a lone "/" stays.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace nv
