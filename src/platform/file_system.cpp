/*
 * Implements the DOS-style file functions over POSIX calls. Each public function first maps its
 * path text to a native path with nativePath, then works with stat, open, rename and their kin,
 * and reports failures through the file_errors throwers. Attributes are read through
 * core::entryAttributes and written as text into the user.DOSATTRIB extended attribute, with the
 * read-only flag also kept in the write permission bits. Searches filter readdir entries by
 * wildcard and by attribute class. Functions that add or remove an entry report it to the folder
 * listing cache afterwards, so case-ignoring lookups stay current.
 */
#include "platform/file_system.h"
#include "platform/carried_errors.h"
#include "platform/folder_listing.h"

#include "platform/file_errors.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/wildcard.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace nv {

namespace {

constexpr const char* AttributeName = "user.DOSATTRIB";

// Path bytes in Qt's local file-name encoding, the form every POSIX call here receives.
QByteArray encoded(const QString& native) { return QFile::encodeName(native); }

std::string nativeBytes(const QString& native) { return encoded(native).toStdString(); }

bool statEntry(const QString& native, struct stat& st)
{
    return core::statEntry(nativeBytes(native), st);
}

// Returns everything after the last '/', or the whole text when there is none, since lastIndexOf
// gives -1 and mid(0) follows.
QString lastComponent(const QString& native)
{
    return native.mid(native.lastIndexOf(QLatin1Char('/')) + 1);
}

uint32_t attributesOf(const QString& native, const struct stat& st)
{
    return core::entryAttributes(nativeBytes(native), st);
}

// The attributes (besides archive) an entry may carry for the class to find it.
uint32_t allowedBy(SearchClass cls)
{
    using namespace attr;
    switch (cls) {
    case SearchClass::Normal:
        return 0;
    case SearchClass::Hidden:
        return Hidden;
    case SearchClass::HiddenSystem:
        return Hidden | System;
    case SearchClass::ReadOnlyHidden:
        return ReadOnly | Hidden;
    case SearchClass::Folder:
        return Directory;
    case SearchClass::FolderHidden:
        return Directory | Hidden;
    case SearchClass::FolderReadOnlyHidden:
        return Directory | ReadOnly | Hidden;
    case SearchClass::All:
        return Directory | ReadOnly | Hidden | System;
    }
    return 0;
}

// An entry is found when none of its Directory, ReadOnly, Hidden or System bits lies outside what
// the class allows; other bits such as Archive never block it. Example: Hidden allows only Hidden,
// so a hidden read-only file leaves ReadOnly over and is not found.
bool classFinds(SearchClass cls, uint32_t attributes)
{
    constexpr uint32_t considered = attr::Directory | attr::ReadOnly | attr::Hidden | attr::System;
    return (attributes & considered & ~allowedBy(cls)) == 0;
}

// Folder part and name part of a path text, split at its last separator.
std::pair<QString, QString> splitPattern(const QString& pattern)
{
    // Both separators count, so DOS-style and POSIX-style texts split alike; the later of the two
    // decides.
    const qsizetype slash =
        std::max(pattern.lastIndexOf(QLatin1Char('\\')), pattern.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) {
        // A drive prefix with no separator splits into that drive's root and the rest: "C:abc"
        // gives "C:\" and "abc".
        if (pattern.size() >= 2 && pattern.at(1) == QLatin1Char(':'))
            return {pattern.left(2) + QLatin1Char('\\'), pattern.mid(2)};
        return {QString(), pattern};
    }
    // A leading separator stays as the folder ("/x" gives "/" and "x"), because an empty folder
    // part is read by callers as the current folder.
    return {slash == 0 ? pattern.left(1) : pattern.left(slash), pattern.mid(slash + 1)};
}

void writeAttributeValue(const QString& native, const QString& pathText, uint32_t value)
{
    // The value is stored as the text core::formatDosAttrib makes; a failing setxattr becomes an
    // errno-based error naming the caller's path text.
    const std::string text = core::formatDosAttrib(value);
    if (::setxattr(encoded(native).constData(), AttributeName, text.data(), text.size(), 0) != 0)
        throwFromErrno(errno, pathText);
}

void copyContent(const QString& sourceNative, const QString& targetNative,
                 const QString& targetText)
{
    // O_NONBLOCK: a FIFO opens at once and is refused as not regular, instead of waiting for
    // a writer (source) or reader (target) for ever.
    const int in = ::open(encoded(sourceNative).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        throwFromErrno(errno, targetText);
    struct stat st;
    // A source that is not a regular file (folder, device, FIFO) is refused before the target is
    // opened, so no target is created or truncated for it.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        throwFileError(err::PathFileAccess, targetText);
    }
    // A target that turns out not to be a regular file, such as a FIFO or device at that path, is
    // refused; descriptors already open are closed before throwing.
    const int out = ::open(encoded(targetNative).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (out < 0 || ::fstat(out, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (out >= 0)
            ::close(out);
        ::close(in);
        throwFileError(err::PathFileAccess, targetText);
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        // Reads until end of file; EINTR restarts the call and any other read error stops the
        // copy.
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may accept fewer bytes than asked, so the loop resumes from `done` until the whole
        // chunk is out; a zero or failed write ends the copy.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, n - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    // Closing the target is checked too, since a write error can be reported only by close; the
    // error is thrown after both descriptors are closed.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok)
        throwFileError(err::PathFileAccess, targetText);
}

// Removes a path depth-first without following symbolic links (lstat), ignoring every failure.
// Names are gathered and the folder stream closed before recursing, so no stream stays open across
// levels.
void removeTreeNative(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return;
    // Files and symbolic links are unlinked; a link to a folder removes only the link.
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    ::chmod(path.constData(), (st.st_mode & 07777) | S_IRWXU);
    if (DIR* dir = ::opendir(path.constData())) {
        QList<QByteArray> names;
        while (dirent* e = ::readdir(dir)) {
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                names.append(QByteArray(e->d_name));
        }
        ::closedir(dir);
        for (const QByteArray& name : names)
            removeTreeNative(path + '/' + name);
    }
    ::rmdir(path.constData());
}

} // namespace

uint32_t getAttributes(const QString& path)
{
    const QString native = nativePath(path);
    struct stat st;
    // A missing entry throws FileNotFound with the caller's text, not the native path.
    if (!statEntry(native, st))
        throwFileError(err::FileNotFound, path);
    return attributesOf(native, st);
}

void setAttributes(const QString& path, uint32_t attributes)
{
    const QString native = nativePath(path);
    const QByteArray n = encoded(native);
    struct stat st;
    if (::stat(n.constData(), &st) != 0)
        throwFileError(err::FileNotFound, path);
    // The Directory bit is dropped: whether an entry is a folder comes from its file type, not
    // from the stored value.
    const uint32_t value = attributes & ~attr::Directory;
    // Folders get only the stored value; their permission bits stay as they are, so read-only
    // never makes a folder unwritable.
    if (S_ISDIR(st.st_mode)) {
        writeAttributeValue(native, path, value);
        return;
    }
    // The stored value is written while the file is writable, then the write bits follow
    // the read-only flag.
    const mode_t mode = st.st_mode & 07777;
    // The owner write bit is added first because setting a user extended attribute needs write
    // permission; if the write fails, the former mode is put back before the error goes on.
    if (!(mode & S_IWUSR))
        ::chmod(n.constData(), mode | S_IWUSR);
    try {
        writeAttributeValue(native, path, value);
    } catch (...) {
        ::chmod(n.constData(), mode);
        throw;
    }
    // Read-only clears all three write bits; otherwise only the owner's is added. Example: 0664
    // with ReadOnly gives 0444, and 0444 without it gives 0644.
    const mode_t wanted = (value & attr::ReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (::chmod(n.constData(), wanted) != 0)
        throwFromErrno(errno, path);
}

QStringList findEntries(const QString& pattern, SearchClass cls)
{
    auto [folderText, namePattern] = splitPattern(pattern);
    // A pattern ending in a separator, such as "dir\", lists the whole folder.
    if (namePattern.isEmpty())
        namePattern = QStringLiteral("*");
    const QString folder = nativePath(folderText.isEmpty() ? QStringLiteral(".") : folderText);

    // An exact name is resolved by nativePath's case-ignoring lookup, and the returned name is the
    // last component of the resolved path, so it comes back in the letter case stored on disk.
    if (!hasWildcard(namePattern)) {
        const QString native = nativePath(folder + QLatin1Char('/') + namePattern);
        struct stat st;
        // "." and ".." are not stat'ed as entries: they are found only by a folder class, and only
        // when the folder itself exists as a folder.
        if (namePattern == QLatin1String(".") || namePattern == QLatin1String("..")) {
            if ((allowedBy(cls) & attr::Directory) && statEntry(folder, st) && S_ISDIR(st.st_mode))
                return {namePattern};
            return {};
        }
        if (statEntry(native, st) && classFinds(cls, attributesOf(native, st)))
            return {lastComponent(native)};
        return {};
    }

    // A folder that cannot be opened finds nothing rather than throwing.
    DIR* dir = ::opendir(encoded(folder).constData());
    if (!dir)
        return {};
    QStringList found;
    while (dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        // readdir's own "." and ".." are skipped here and added after sorting, so they end up
        // first.
        if (name == QLatin1String(".") || name == QLatin1String("..")
            || !matchesWildcard(name, namePattern))
            continue;
        // Avoids a double slash when the folder is the root "/".
        const QString native =
            folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        struct stat st;
        if (statEntry(native, st) && classFinds(cls, attributesOf(native, st)))
            found.append(name);
    }
    ::closedir(dir);
    // The original's file system listed a folder in name order, letter case ignored.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal apart from letter case, which Linux allows, fall back to exact order so the
        // result is stable. Example: "B", "a", "A" sort to "A", "a", "B".
        return c != 0 ? c < 0 : a < b;
    });
    if (allowedBy(cls) & attr::Directory) {
        // Prepending ".." and then "." leaves "." first and ".." second, each only when the
        // pattern matches it.
        for (const char* dot : {"..", "."})
            if (matchesWildcard(QString::fromLatin1(dot), namePattern))
                found.prepend(QString::fromLatin1(dot));
    }
    return found;
}

bool exists(const QString& path, SearchClass cls)
{
    try {
        // Only the last component is checked for wildcards; a wildcard there turns the test into a
        // folder search.
        if (hasWildcard(splitPattern(path).second))
            return !findEntries(path, cls).isEmpty();
        const QString native = nativePath(path);
        struct stat st;
        return statEntry(native, st) && classFinds(cls, attributesOf(native, st));
    } catch (const std::exception& e) {
        noteCarriedOn(SourcePlace::current(), e); // an entry that cannot be read is none
        return false;
    }
}

bool existsAsWritten(const QString& path, SearchClass cls)
{
    const QString native = nativePath(path);
    struct stat st;
    // No wildcard check is made, so a name holding '*' or '?' is stat'ed as it stands.
    return statEntry(native, st) && classFinds(cls, attributesOf(native, st));
}

bool isFolder(const QString& path)
{
    struct stat st;
    return statEntry(nativePath(path), st) && S_ISDIR(st.st_mode);
}

bool fileExists(const QString& path)
{
    struct stat st;
    // Anything that is not a folder counts, devices and FIFOs included.
    return statEntry(nativePath(path), st) && !S_ISDIR(st.st_mode);
}

void copyFile(const QString& source, const QString& target, bool overwrite)
{
    const QString from = nativePath(source);
    struct stat src;
    if (!statEntry(from, src))
        throwFileError(err::FileNotFound, source);
    // A folder source is refused with the access error, not copied.
    if (S_ISDIR(src.st_mode))
        throwFileError(err::PathFileAccess, source);
    const QString to = nativePath(target);
    struct stat dst;
    if (statEntry(to, dst)) {
        // Copying a file onto itself would empty it; a read-only or folder target is refused
        // as the original's copy refused it.
        if (!overwrite || S_ISDIR(dst.st_mode)
            || (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
            || (attributesOf(to, dst) & attr::ReadOnly))
            throwFileError(err::PathFileAccess, target);
    }
    // Content is copied first; the stored attribute, times and mode are then applied to the
    // finished target, and failures of those later steps are ignored.
    copyContent(from, to, target);
    noteEntryAdded(to);

    const QByteArray t = encoded(to);
    // The source's stored value is copied as it is; a source without one removes any value an
    // overwritten target still carried, so the target's attributes follow the source.
    if (const std::optional<std::string> value = core::storedDosAttrib(nativeBytes(from)))
        ::setxattr(t.constData(), AttributeName, value->data(), value->size(), 0);
    else
        ::removexattr(t.constData(), AttributeName);
    // The copy keeps the last-write time, like the original's copy.
    const timespec times[2] = {{0, UTIME_NOW}, src.st_mtim};
    ::utimensat(AT_FDCWD, t.constData(), times, 0);
    ::chmod(t.constData(), src.st_mode & 07777);
}

void deleteFile(const QString& path)
{
    const QString native = nativePath(path);
    struct stat st;
    // lstat, so a symbolic link is deleted itself rather than its target; folders and read-only
    // entries are refused before unlink.
    if (::lstat(encoded(native).constData(), &st) != 0)
        throwFileError(err::FileNotFound, path);
    if (S_ISDIR(st.st_mode) || (attributesOf(native, st) & attr::ReadOnly))
        throwFileError(err::PathFileAccess, path);
    if (::unlink(encoded(native).constData()) != 0)
        throwFromErrno(errno, path);
    noteEntryRemoved(native);
}

void renameEntry(const QString& source, const QString& target)
{
    const QString from = nativePath(source);
    struct stat src;
    if (::lstat(encoded(from).constData(), &src) != 0)
        throwFileError(err::FileNotFound, source);
    QString to = nativePath(target);
    struct stat dst;
    if (::lstat(encoded(to).constData(), &dst) == 0) {
        // A target that is a different entry throws 58; the same device and inode means both names
        // reach one entry.
        if (dst.st_dev != src.st_dev || dst.st_ino != src.st_ino)
            throw RunError(58, QStringLiteral("文件已存在: ") + target);
        // Only the letter case changes: keep the resolved folder, take the name as given.
        to = to.left(to.lastIndexOf(QLatin1Char('/')) + 1) + splitPattern(target).second;
    }
    if (::rename(encoded(from).constData(), encoded(to).constData()) == 0) {
        noteEntryRemoved(from);
        noteEntryAdded(to);
        return;
    }
    const int e = errno;
    // Across file systems rename fails with EXDEV; a file is then copied without overwriting and
    // the source unlinked, while a folder goes on to the error below.
    if (e == EXDEV && !S_ISDIR(src.st_mode)) {
        copyFile(source, target, false);
        if (::unlink(encoded(from).constData()) != 0)
            throwFromErrno(errno, source);
        noteEntryRemoved(from);
        return;
    }
    // ENOENT becomes EACCES, so a missing target folder gives the access error rather than
    // file-not-found, the source having just been found by lstat.
    throwFromErrno(e == ENOENT ? EACCES : e, target);
}

void createFolder(const QString& path)
{
    const QString native = nativePath(path);
    // Every mkdir failure, an existing entry included, is the access error.
    if (::mkdir(encoded(native).constData(), 0777) != 0)
        throwFileError(err::PathFileAccess, path);
    noteEntryAdded(native);
}

void removeFolder(const QString& path)
{
    const QString native = nativePath(path);
    // A folder that is not empty and a missing path both give the access error.
    if (::rmdir(encoded(native).constData()) != 0)
        throwFileError(err::PathFileAccess, path);
    noteEntryRemoved(native);
}

void removeTree(const QString& path)
{
    const QString native = nativePath(path);
    // The file system root is never removed; the check runs after nativePath has resolved drive
    // roots.
    if (native == QLatin1String("/"))
        return;
    removeTreeNative(encoded(native));
    // The recursive walk reports no single entries, so every kept listing is dropped instead.
    noteFolderChanged(path);
}

qint64 fileLength(const QString& path)
{
    struct stat st;
    if (!statEntry(nativePath(path), st))
        throwFileError(err::FileNotFound, path);
    // Folders, devices and other non-regular entries report length 0 rather than st_size.
    return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

} // namespace nv
