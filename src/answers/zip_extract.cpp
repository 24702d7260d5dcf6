/*
 * Unpacks one zip package entry by entry through the loaded ZipLibrary functions. extractPackage
 * opens the archive, checks its entry count and declared sizes against the shared budget, creates
 * the destination, clears old temporaries and hands each index to an Extraction. Extraction
 * refuses links, special files and names that leave the folder, creates missing folders without
 * passing through links, and writes each file to a temporary that is renamed over the target.
 * Refusals and the first error go into the shared ExtractResult while later entries continue; only
 * running out of bytes stops the loop.
 */
#include "answers/zip_extract.h"
#include "answers/zip_library.h"

#include "platform/carried_errors.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

struct ZipDiscard {
    void operator()(zip_t* archive) const { ZipLibrary::get().discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { ZipLibrary::get().fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ZipDiscard>;
using EntryFile = std::unique_ptr<zip_file_t, ZipFileClose>;

// Turns a libzip error code, such as the one zip_open reports, into text; the message is copied
// into a QString before zip_error_fini releases the error that holds it.
QString libzipError(int code)
{
    zip_error_t error;
    ZipLibrary::get().error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(ZipLibrary::get().error_strerror(&error));
    ZipLibrary::get().error_fini(&error);
    return text;
}

QString systemError(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// The entry's name: UTF-8 when the package flags it so, otherwise the code page of the exam
// machines. libzip's strict reading converts unflagged names from CP437, so a name that reads the
// same raw and strict is ASCII or flagged UTF-8.
QString entryName(zip_t* archive, zip_uint64_t index)
{
    // A null raw name gives an empty QString, which entryPath turns into no components, so
    // Extraction::entry skips the entry without a refusal.
    const char* raw = ZipLibrary::get().get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    const QByteArray rawName(raw);
    const char* strict = ZipLibrary::get().get_name(archive, index, ZIP_FL_ENC_STRICT);
    if (strict && rawName == QByteArray(strict))
        return QString::fromUtf8(rawName);
    return decodeText(rawName);
}

struct EntryKind {
    bool link = false;
    bool special = false;       // device, pipe, socket
    uint32_t dosAttributes = 0; // read-only, hidden, system, archive, for packages made on Windows
    bool hasDosAttributes = false;
};

EntryKind entryKind(zip_t* archive, zip_uint64_t index)
{
    EntryKind kind;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (ZipLibrary::get().file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return kind;
    // Unix archivers keep st_mode in the high 16 bits; a type of 0, written by archivers that set
    // no type bits, counts as an ordinary entry rather than a special one.
    if (opsys == ZIP_OPSYS_UNIX) {
        const mode_t type = (attributes >> 16) & S_IFMT;
        kind.link = type == S_IFLNK;
        kind.special = type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK;
    } else if (opsys == ZIP_OPSYS_DOS || opsys == ZIP_OPSYS_WINDOWS_NTFS
               || opsys == ZIP_OPSYS_VFAT) {
        // Only the four listed DOS bits are kept; for other systems hasDosAttributes stays false,
        // so finish sets no attributes.
        kind.hasDosAttributes = true;
        kind.dosAttributes =
            attributes & (attr::ReadOnly | attr::Hidden | attr::System | attr::Archive);
    }
    return kind;
}

// The name's components below the destination, or the reason the name is refused.
struct EntryPath {
    QStringList components;
    bool folder = false;
    QString refusal;
};

EntryPath entryPath(const QString& name)
{
    EntryPath path;
    QString text = name;
    // Backslashes count as separators too, so a\..\b is caught by the ".." check below; /x and C:x
    // are refused as absolute.
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.startsWith(QLatin1Char('/'))
        || (text.size() >= 2 && text[1] == QLatin1Char(':') && text[0].isLetter())) {
        path.refusal = QStringLiteral("是绝对路径");
        return path;
    }
    // A trailing separator marks a folder entry; empty parts and "." are dropped, so "a//./b/"
    // gives components a and b with folder true.
    path.folder = text.endsWith(QLatin1Char('/'));
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            path.refusal = QStringLiteral("含有\"..\"，会解到目标文件夹之外");
            return path;
        }
        if (part != QLatin1String("."))
            path.components << part;
    }
    return path;
}

// Why an entry failed: refused (it would leave the folder) or an error of reading or writing.
struct EntryFailure {
    QString refusal;
    QString error;
};

// Walks the folders from the destination down to the entry's folder, creating the missing ones.
// A link met on the way is refused: following it could leave the destination.
EntryFailure makeFolders(const QString& folder, const QStringList& levels, QString& reached)
{
    // reached ends as the deepest folder walked: the parent of a file entry, or the folder entry
    // itself.
    reached = folder;
    for (const QString& level : levels) {
        reached += QLatin1Char('/') + level;
        const QByteArray name = QFile::encodeName(reached);
        struct stat st;
        if (::lstat(name.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return {QStringLiteral("要经过目标文件夹中的链接%1").arg(reached), {}};
            if (!S_ISDIR(st.st_mode))
                return {{}, QStringLiteral("%1已是文件，不能建立文件夹").arg(reached)};
            continue;
        }
        if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
            return {{}, QStringLiteral("无法建立文件夹%1：%2").arg(reached, systemError(errno))};
        noteEntryAdded(reached);
    }
    return {};
}

const QString TemporaryPrefix = QStringLiteral(".nvunzip-");

// Removes the half-written files an interrupted unpacking left under the folder (mkstemp names:
// the prefix and six characters). Links are neither followed nor removed.
void removeLeftTemporaries(const QString& folder)
{
    // The filter matches the prefix plus exactly six characters, the shape mkstemp gives the
    // XXXXXX template in writeFile.
    QDirIterator it(folder, {TemporaryPrefix + QStringLiteral("??????")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat checks again that the path is a regular file, not a link, just before unlinking
        // it.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
            && ::unlink(QFile::encodeName(path).constData()) == 0)
            noteEntryRemoved(path);
    }
}

// Holds what every entry of one package shares: the archive, the destination folder with trailing
// separators removed, and the caller's budget and result, which each entry updates.
class Extraction {
public:
    Extraction(zip_t* archive, const QString& packageText, const QString& folder,
               ExtractBudget& budget, ExtractResult& result)
        : archive_(archive), packageText_(packageText), folder_(folder), budget_(budget),
          result_(result)
    {}

    // False when extraction must stop (the byte budget ran out).
    bool entry(zip_uint64_t index)
    {
        const QString name = entryName(archive_, index);
        const EntryKind kind = entryKind(archive_, index);
        if (kind.link)
            return refuse(name, QStringLiteral("是链接"));
        if (kind.special)
            return refuse(name, QStringLiteral("不是普通文件或文件夹"));
        const EntryPath path = entryPath(name);
        if (!path.refusal.isEmpty())
            return refuse(name, path.refusal);
        // A name such as "./" or an empty one leaves nothing to create and is skipped without a
        // refusal.
        if (path.components.isEmpty())
            return true;

        // Existing names are matched with letter case ignored, as on the exam machines.
        const QString resolved =
            nativePath(folder_ + QLatin1Char('\\') + path.components.join(QLatin1Char('\\')));
        // The prefix ends in a separator so a resolved path such as /dest2/x does not count as
        // inside /dest; the root folder already ends in one.
        const QString inside = folder_ == QLatin1String("/") ? folder_ : folder_ + QLatin1Char('/');
        if (!resolved.startsWith(inside))
            return refuse(name, QStringLiteral("会解到目标文件夹之外"));
        QStringList levels =
            resolved.mid(inside.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // For a file entry the last level is the file name, and only the levels before it are
        // folders to create.
        const QString leaf = path.folder ? QString() : levels.takeLast();
        QString parent;
        const EntryFailure failure = makeFolders(folder_, levels, parent);
        if (!failure.refusal.isEmpty())
            return refuse(name, failure.refusal);
        if (!failure.error.isEmpty())
            return fail(name, failure.error);
        if (path.folder) {
            finish(parent, index, kind, true);
            return true;
        }
        const QString target = parent + QLatin1Char('/') + leaf;
        return writeFile(index, name, target, kind);
    }

private:
    // Returns true: a refused entry is recorded and the next entry still unpacks.
    bool refuse(const QString& name, const QString& reason)
    {
        result_.refused.append({name, reason});
        return true;
    }

    bool fail(const QString& name, const QString& error)
    {
        // Only the first error is kept, since status changes only from Extracted; later failures
        // neither overwrite it nor stop the loop.
        if (result_.status == ExtractStatus::Extracted) {
            result_.status = ExtractStatus::Unreadable;
            result_.error =
                QStringLiteral("程序包%1的条目\"%2\"无法解开：%3").arg(packageText_, name, error);
        }
        return true;
    }

    // Writes into a new file beside the target and renames it over the target, so an existing
    // link of that name is replaced, never followed.
    bool writeFile(zip_uint64_t index, const QString& name, const QString& target,
                   const EntryKind& kind)
    {
        EntryFile file(ZipLibrary::get().fopen_index(archive_, index, 0));
        if (!file)
            return fail(name, QString::fromUtf8(ZipLibrary::get().strerror(archive_)));
        const QString parent = target.left(target.lastIndexOf(QLatin1Char('/')));
        QByteArray temporary =
            QFile::encodeName(parent + u'/' + TemporaryPrefix + QStringLiteral("XXXXXX"));
        // mkstemp replaces the XXXXXX in place and creates the file exclusively, so it never opens
        // an existing file or link; the file starts with mode 0600.
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0)
            return fail(name, systemError(errno));
        bool ok = true;
        bool overBudget = false;
        QString error;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = ZipLibrary::get().fread(file.get(), buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                error = QString::fromUtf8(ZipLibrary::get().file_strerror(file.get()));
                break;
            }
            if (n == 0)
                break;
            // The budget is charged per chunk read, before writing, so an entry's bytes count even
            // if writing them fails. Example: bytesLeft 100000 and a 70000-byte entry read as
            // 65536 then 4464 leaves 30000.
            if (n > budget_.bytesLeft) {
                ok = false;
                overBudget = true;
                break;
            }
            budget_.bytesLeft -= n;
            for (zip_int64_t done = 0; done < n;) {
                const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    ok = false;
                    error = systemError(errno);
                    break;
                }
                done += w;
            }
            if (!ok)
                break;
        }
        ::fchmod(fd, 0644);
        // The mode 0644 set just before replaces mkstemp's 0600; a close error is recorded only
        // when nothing failed earlier, so the first error is the one reported.
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = systemError(errno);
        }
        if (ok && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
            ok = false;
            error = systemError(errno);
        }
        if (ok)
            noteEntryAdded(target);
        if (!ok) {
            ::unlink(temporary.constData());
            // Running over the byte budget is the only failure that stops the whole package:
            // status becomes OverLimit even after an earlier Unreadable, and entries already
            // written stay in the folder.
            if (overBudget) {
                result_.status = ExtractStatus::OverLimit;
                result_.error = QStringLiteral("程序包%1解开后超过%2字节的上限，已停止解开")
                                    .arg(packageText_)
                                    .arg(budget_.limits.maxBytes);
                return false;
            }
            return fail(name, error);
        }
        finish(target, index, kind, false);
        return true;
    }

    // The entry's time and, for packages made on Windows, its attributes; best effort.
    void finish(const QString& nativeName, zip_uint64_t index, const EntryKind& kind, bool isFolder)
    {
        // The entry's mtime, in seconds since the epoch, is passed as both times setFileTimes
        // takes; an entry whose stat has no valid time keeps the time it has on disk.
        carryOn([&] {
            zip_stat_t st;
            ZipLibrary::get().stat_init(&st);
            if (ZipLibrary::get().stat_index(archive_, index, 0, &st) == 0
                && (st.valid & ZIP_STAT_MTIME)) {
                const QDateTime written = QDateTime::fromSecsSinceEpoch(st.mtime);
                setFileTimes(nativeName, written, written);
            }
            // Read-only means nothing for a folder on Windows; here it would lock the folder.
            const uint32_t attributes =
                isFolder ? kind.dosAttributes & ~attr::ReadOnly : kind.dosAttributes;
            // Nothing is set for packages not made on DOS, Windows or VFAT, nor when none of the
            // four bits is set.
            if (kind.hasDosAttributes && attributes != 0)
                setAttributes(nativeName, attributes);
        });
    }

    zip_t* archive_;
    // A reference to the caller's text; it stays valid because the Extraction lives only inside
    // extractPackage.
    const QString& packageText_;
    QString folder_;
    ExtractBudget& budget_;
    ExtractResult& result_;
};

// Entry count and declared sizes against the budget, before anything is written.
bool withinBudget(zip_t* archive, zip_int64_t count, const QString& packageText,
                  const ExtractBudget& budget, ExtractResult& result)
{
    if (count > budget.entriesLeft) {
        result.status = ExtractStatus::OverLimit;
        result.error = QStringLiteral("程序包%1有%2个条目，超过%3个的上限，不解开")
                           .arg(packageText)
                           .arg(count)
                           .arg(budget.limits.maxEntries);
        return false;
    }
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        ZipLibrary::get().stat_init(&st);
        // Entries whose size libzip cannot state are not counted here; writeFile still charges
        // their real bytes against the budget.
        if (ZipLibrary::get().stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0
            || !(st.valid & ZIP_STAT_SIZE))
            continue;
        // declared never exceeds bytesLeft, since each size added passed this test, so the
        // subtraction stays non-negative while bytesLeft is. Example: bytesLeft 100, declared 60,
        // an entry of 50 exceeds the 40 left and the package is refused.
        if (st.size > static_cast<zip_uint64_t>(budget.bytesLeft - declared)) {
            result.status = ExtractStatus::OverLimit;
            result.error = QStringLiteral("程序包%1解开后超过%2字节的上限，不解开")
                               .arg(packageText)
                               .arg(budget.limits.maxBytes);
            return false;
        }
        declared += static_cast<qint64>(st.size);
    }
    return true;
}

} // namespace

ExtractResult extractPackage(const QString& packageText, const QString& folderText,
                             ExtractBudget& budget)
{
    ExtractResult result;
    try {
        // Loading the library here turns a load failure into an Unreadable result; the
        // ZipLibrary::get() calls after it then find it loaded.
        ZipLibrary::get();
    } catch (const RunError& e) {
        result.status = ExtractStatus::Unreadable;
        result.error = QStringLiteral("无法打开程序包%1：%2").arg(packageText, e.description());
        return result;
    }
    int code = 0;
    // On failure zip_open sets code, which libzipError turns into text.
    Archive archive(ZipLibrary::get().open(QFile::encodeName(nativePath(packageText)).constData(),
                                           ZIP_RDONLY, &code));
    if (!archive) {
        result.status = ExtractStatus::Unreadable;
        result.error = QStringLiteral("无法打开程序包%1：%2").arg(packageText, libzipError(code));
        return result;
    }
    const zip_int64_t count = ZipLibrary::get().get_num_entries(archive.get(), 0);
    if (!withinBudget(archive.get(), count, packageText, budget, result))
        return result;
    // The whole entry count is taken from the budget before any entry is written, refused ones
    // included.
    budget.entriesLeft -= count;

    QString folder = nativePath(folderText);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!QDir().mkpath(folder)) {
        result.status = ExtractStatus::Unreadable;
        result.error =
            QStringLiteral("无法建立解开程序包%1的文件夹%2").arg(packageText, folderText);
        return result;
    }
    // Each new entry's name is looked up with letter case ignored: without kept listings every
    // lookup would read the whole folder again, and unpacking would grow with the square of the
    // entries.
    const FolderListingScope listings;
    removeLeftTemporaries(folder);
    Extraction extraction(archive.get(), packageText, folder, budget, result);
    // entry returns false only when the byte budget runs out; refusals and errors let the loop
    // reach every index.
    for (zip_int64_t i = 0; i < count; ++i)
        if (!extraction.entry(static_cast<zip_uint64_t>(i)))
            break;
    return result;
}

} // namespace nv
