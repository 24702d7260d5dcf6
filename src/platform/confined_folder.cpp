/*
 * Carries out file operations on paths inside one folder without following symbolic links or
 * leaving it. Most operations first ask holds() whether the path text lies in the folder and hand
 * outside paths to the plain nv:: functions. Inside paths are turned by ConfinedResolver into a
 * descriptor of the parent folder plus the entry's name, and the operation then acts through
 * openat, unlinkat or mkdirat relative to that descriptor. Refusals are thrown as RunError.
 */
#include "platform/confined_folder.h"

#include "platform/core/entry_state.h"
#include "platform/file_errors.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/text_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace nv {

namespace {

// The extended attribute holding the DOS attribute text, copied or removed by copyFile and written
// by setAttributes.
constexpr const char* AttributeName = "user.DOSATTRIB";

// Owns one descriptor; move assignment swaps, so the descriptor previously held is closed when the
// moved-from object is destroyed.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Every refusal is a RunError numbered err::PathFileAccess whose message is the standard
// description, the path as given and the reason in parentheses.
[[noreturn]] void refuse(const QString& pathText, const QString& reason)
{
    throw RunError(err::PathFileAccess,
                   RunError::describe(err::PathFileAccess) + QStringLiteral(": ") + pathText
                       + QStringLiteral(" (") + reason + u')');
}

[[noreturn]] void refuseLink(const QString& pathText)
{
    refuse(pathText, QStringLiteral("路径上有符号链接，不跟随"));
}

// The kernel's answer when a link (or a way out of the folder) lies on the way.
bool linkRefusal(int e) { return e == ELOOP || e == EXDEV; }

// The folder below the confined one that holds the entry, and the entry's name.
struct Place {
    // Descriptor of the folder holding the entry, or of the confined folder itself when the entry
    // lies directly in it or is the folder.
    Fd folder;
    QByteArray name;  // empty: the confined folder itself
    QString native;   // the entry's native path, for the folder listings
    QString pathText; // as the caller gave it, for messages
};

// Resolves the whole parent chain in one call: RESOLVE_BENEATH fails with EXDEV on a way out of
// root, and RESOLVE_NO_SYMLINKS fails with ELOOP on any link. EINTR and EAGAIN retry; ENOSYS or
// EPERM mark openat2 as unusable so the caller falls back to the walk.
Fd openWithOpenat2(int root, const QByteArray& relative, bool& unsupported)
{
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    for (;;) {
        const long fd = ::syscall(SYS_openat2, root, relative.constData(), &how, sizeof how);
        if (fd >= 0)
            return Fd(int(fd));
        if (errno == EINTR || errno == EAGAIN)
            continue;
        unsupported = errno == ENOSYS || errno == EPERM;
        return Fd();
    }
}

// Starts from a duplicate of root so the caller's root descriptor stays open; once a step fails,
// the invalid descriptor is returned and later components are not tried.
Fd openComponentByComponent(int root, const QList<QByteArray>& components)
{
    Fd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (const QByteArray& component : components) {
        if (!current.valid())
            return current;
        // O_NOFOLLOW refuses a link with ELOOP; O_PATH would open the link itself.
        Fd next(::openat(current.get(), component.constData(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // ENOTDIR can also come from a link here, so fstatat without following tells the cases
        // apart and a link is turned into ELOOP, which the caller refuses as a link.
        if (!next.valid() && errno == ENOTDIR) {
            struct stat st;
            if (::fstatat(current.get(), component.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(st.st_mode))
                errno = ELOOP;
            else
                errno = ENOTDIR;
        }
        current = std::move(next);
    }
    return current;
}

// Examines the entry itself rather than a link's target; false when the entry does not exist or
// cannot be reached.
bool entryStat(const Place& place, struct stat& st)
{
    return ::fstatat(place.folder.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Retries EINTR until every byte is written; a write of zero bytes is reported as ENOSPC so that
// the loop cannot spin.
void writeFd(int fd, const QByteArray& bytes, const QString& pathText)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throwFromErrno(n < 0 ? errno : ENOSPC, pathText);
        done += n;
    }
}

// Opens the entry itself (a link at the name is refused, a FIFO is not waited on) and checks that
// it is a regular file, or a folder where folders are allowed.
Fd openEntry(int folder, const char* name, const QString& pathText, bool folderToo, struct stat& st)
{
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the fstat test below then
    // refuses it as not a regular file.
    Fd fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ELOOP)
            refuseLink(pathText);
        throwFromErrno(errno, pathText);
    }
    if (::fstat(fd.get(), &st) != 0)
        throwFromErrno(errno, pathText);
    if (!S_ISREG(st.st_mode) && !(folderToo && S_ISDIR(st.st_mode)))
        refuse(pathText, QStringLiteral("不是普通文件"));
    return fd;
}

} // namespace

static QString separatorsUnified(const QString& text)
{
    QString unified = text;
    unified.replace(u'\\', u'/');
    return unified;
}

// Checks for ".." both in the text and in the native path before any component is opened.
class ConfinedResolver {
public:
    static Place place(const QString& folderNative, ConfinedFolder::Resolve resolve,
                       const QString& pathText)
    {
        Place p;
        p.pathText = pathText;
        // The path text is resolved only once it is known not to climb out: nativePath takes
        // ".." lexically.
        for (const QString& part : separatorsUnified(pathText).split(u'/'))
            if (part == QLatin1String(".."))
                refuse(pathText, QStringLiteral("越出所在文件夹"));
        p.native = nativePath(pathText);
        const QList<QByteArray> components = below(folderNative, p.native, pathText);
        Fd root(
            ::open(QFile::encodeName(folderNative).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!root.valid())
            throwFromErrno(errno, pathText);
        // An empty component list means the path is the folder itself: the Place keeps an empty
        // name and the root descriptor.
        if (components.isEmpty()) {
            p.folder = std::move(root);
            return p;
        }
        p.name = components.last();
        const QList<QByteArray> parents = components.mid(0, components.size() - 1);
        if (parents.isEmpty()) {
            p.folder = std::move(root);
            return p;
        }
        // Resolve::ComponentByComponent forces the walk; otherwise openat2 is tried first, and the
        // walk runs only when openat2 reports itself unsupported.
        bool unsupported = resolve == ConfinedFolder::Resolve::ComponentByComponent;
        if (!unsupported)
            p.folder = openWithOpenat2(root.get(), parents.join('/'), unsupported);
        if (unsupported)
            p.folder = openComponentByComponent(root.get(), parents);
        if (!p.folder.valid()) {
            // ELOOP or EXDEV means a link or a way out lay on the path, so it is refused as a
            // link; any other failure is thrown from errno.
            if (linkRefusal(errno))
                refuseLink(pathText);
            throwFromErrno(errno, pathText);
        }
        return p;
    }

    // The components of the native path below the folder; "." dropped, ".." refused.
    static QList<QByteArray> below(const QString& folderNative, const QString& native,
                                   const QString& pathText)
    {
        // The folder must be followed by a slash: with folder /k the prefix is "/k/", so "/k2/x"
        // is refused while "/k/a/b" yields the components a and b.
        const QString prefix =
            folderNative.endsWith(u'/') ? folderNative : folderNative + QLatin1Char('/');
        if (native != folderNative && !native.startsWith(prefix))
            refuse(pathText, QStringLiteral("不在") + folderNative + QStringLiteral("中"));
        QList<QByteArray> components;
        for (const QString& part : native.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".") || part == QLatin1String(".."))
                refuse(pathText, QStringLiteral("越出所在文件夹"));
            components.append(QFile::encodeName(part));
        }
        return components;
    }
};

// folderText_ serves the textual holds() test and folderNative_ the opening; trailing slashes are
// chopped, but a lone "/" stays.
ConfinedFolder::ConfinedFolder(const QString& folderText, Resolve resolve)
    : folderText_(separatorsUnified(folderText)), folderNative_(nativePath(folderText)),
      resolve_(resolve)
{
    while (folderNative_.size() > 1 && folderNative_.endsWith(u'/'))
        folderNative_.chop(1);
    while (folderText_.size() > 1 && folderText_.endsWith(u'/'))
        folderText_.chop(1);
}

// Decided on the text as written: "KS\..\x" starts in the folder and is refused for climbing
// out, never handed to the plain functions.
bool ConfinedFolder::holds(const QString& pathText) const
{
    const QString text = separatorsUnified(pathText);
    // Case is ignored: with folder "C:/KS", the text "c:\ks\a" is held and "C:/KS2" is not.
    return text.compare(folderText_, Qt::CaseInsensitive) == 0
        || text.startsWith(folderText_.endsWith(u'/') ? folderText_
                                                      : folderText_ + QLatin1Char('/'),
                           Qt::CaseInsensitive);
}

// Resolves a held path only so that its refusals surface: a "..", a link among the parents or a
// link at the entry itself throws. Paths outside the folder pass without any check.
void ConfinedFolder::check(const QString& pathText) const
{
    if (!holds(pathText))
        return;
    const Place p = ConfinedResolver::place(folderNative_, resolve_, pathText);
    struct stat st;
    if (!p.name.isEmpty() && entryStat(p, st) && S_ISLNK(st.st_mode))
        refuseLink(pathText);
}

namespace {

// O_NONBLOCK turns a FIFO without a reader into ENXIO instead of a wait.
void writeInto(const Place& p, const QByteArray& bytes, bool append)
{
    Fd fd(::openat(
        p.folder.get(), p.name.constData(),
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0), 0666));
    if (!fd.valid()) {
        if (errno == ELOOP)
            refuseLink(p.pathText);
        if (errno == ENXIO) // a FIFO nobody reads
            refuse(p.pathText, QStringLiteral("不是普通文件"));
        throwFileError(err::PathFileAccess, p.pathText);
    }
    // The type is checked on the descriptor actually opened; only after that check, and only for a
    // full rewrite, is the file truncated.
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        refuse(p.pathText, QStringLiteral("不是普通文件"));
    // A read-only file is refused for every user, the administrator included.
    if (!(st.st_mode & S_IWUSR) || (!append && ::ftruncate(fd.get(), 0) != 0))
        throwFileError(err::PathFileAccess, p.pathText);
    writeFd(fd.get(), bytes, p.pathText);
    noteEntryAdded(p.native);
}

} // namespace

void ConfinedFolder::writeBytes(const QString& pathText, const QByteArray& bytes) const
{
    if (!holds(pathText))
        return nv::writeBytes(pathText, bytes);
    writeInto(ConfinedResolver::place(folderNative_, resolve_, pathText), bytes, false);
}

void ConfinedFolder::writeLines(const QString& pathText, const QStringList& lines) const
{
    // Each line is encoded and ended with CR LF, the last one included; an empty list writes an
    // empty file.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encodeText(line) + "\r\n";
    writeBytes(pathText, bytes);
}

void ConfinedFolder::appendLine(const QString& pathText, const QString& line) const
{
    // Inside paths are opened with O_APPEND, so nothing is truncated.
    if (!holds(pathText))
        return appendLineNoFollow(pathText, line);
    writeInto(ConfinedResolver::place(folderNative_, resolve_, pathText), encodeText(line) + "\r\n",
              true);
}

// The target alone decides confinement. The source is opened through the folder when held,
// otherwise by its native path, and must be a regular file either way.
void ConfinedFolder::copyFile(const QString& source, const QString& target) const
{
    if (!holds(target))
        return nv::copyFile(source, target);
    struct stat src;
    Fd in;
    if (holds(source)) {
        const Place from = ConfinedResolver::place(folderNative_, resolve_, source);
        in = openEntry(from.folder.get(), from.name.constData(), source, false, src);
    } else {
        in = openEntry(AT_FDCWD, QFile::encodeName(nativePath(source)).constData(), source, false,
                       src);
    }

    const Place to = ConfinedResolver::place(folderNative_, resolve_, target);
    struct stat dst;
    // An existing target is refused when it is a link, a folder, the source itself (same device
    // and inode) or marked read-only; copying a file onto itself would otherwise truncate it
    // before it is read.
    if (entryStat(to, dst)) {
        if (S_ISLNK(dst.st_mode))
            refuseLink(target);
        if (S_ISDIR(dst.st_mode) || (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
            || (core::entryAttributes(QFile::encodeName(to.native).toStdString(), dst)
                & attr::ReadOnly))
            throwFileError(err::PathFileAccess, target);
        if (!S_ISREG(dst.st_mode))
            refuse(target, QStringLiteral("不是普通文件"));
    }
    // O_TRUNC empties an existing target only after the checks above, and O_NOFOLLOW still refuses
    // a link that has appeared since.
    Fd out(::openat(to.folder.get(), to.name.constData(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!out.valid()) {
        if (errno == ELOOP)
            refuseLink(target);
        throwFileError(err::PathFileAccess, target);
    }
    // Copies in 64 KiB reads until end of file, retrying EINTR; fromRawData hands each chunk to
    // writeFd without copying the buffer.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwFromErrno(errno, source);
        if (n == 0)
            break;
        writeFd(out.get(), QByteArray::fromRawData(buffer, n), target);
    }
    noteEntryAdded(to.native);
    // The DOS attribute stored for the source is set on the copy, and when the source has none the
    // copy's attribute is removed.
    const std::optional<std::string> value =
        core::storedDosAttrib(QFile::encodeName(nativePath(source)).toStdString());
    if (value)
        ::fsetxattr(out.get(), AttributeName, value->data(), value->size(), 0);
    else
        ::fremovexattr(out.get(), AttributeName);
    // The copy keeps the last-write time, like the original's copy.
    const timespec times[2] = {{0, UTIME_NOW}, src.st_mtim};
    ::futimens(out.get(), times);
    ::fchmod(out.get(), src.st_mode & 07777);
}

// The entry itself is removed, so a link goes without its target being touched. A missing entry or
// the folder itself gives FileNotFound; a folder or a read-only file gives PathFileAccess.
void ConfinedFolder::deleteFile(const QString& pathText) const
{
    if (!holds(pathText))
        return nv::deleteFile(pathText);
    const Place p = ConfinedResolver::place(folderNative_, resolve_, pathText);
    struct stat st;
    if (p.name.isEmpty() || !entryStat(p, st))
        throwFileError(err::FileNotFound, pathText);
    if (S_ISDIR(st.st_mode)
        || (!S_ISLNK(st.st_mode)
            && (core::entryAttributes(QFile::encodeName(p.native).toStdString(), st)
                & attr::ReadOnly)))
        throwFileError(err::PathFileAccess, pathText);
    if (::unlinkat(p.folder.get(), p.name.constData(), 0) != 0)
        throwFromErrno(errno, pathText);
    noteEntryRemoved(p.native);
}

// Stores the attributes as text in the extended attribute with the Directory bit dropped, e.g.
// ReadOnly|Directory stores ReadOnly alone. For a file, ReadOnly is also mirrored into the write
// bits; a folder gets the attribute only.
void ConfinedFolder::setAttributes(const QString& pathText, uint32_t attributes) const
{
    if (!holds(pathText))
        return nv::setAttributes(pathText, attributes);
    const Place p = ConfinedResolver::place(folderNative_, resolve_, pathText);
    struct stat st;
    // The folder itself is opened by its path: an O_PATH descriptor carries no attributes.
    const Fd fd = p.name.isEmpty()
        ? openEntry(AT_FDCWD, QFile::encodeName(folderNative_).constData(), pathText, true, st)
        : openEntry(p.folder.get(), p.name.constData(), pathText, true, st);
    const uint32_t value = attributes & ~attr::Directory;
    const std::string text = core::formatDosAttrib(value);
    const mode_t mode = st.st_mode & 07777;
    if (S_ISDIR(st.st_mode)) {
        if (::fsetxattr(fd.get(), AttributeName, text.data(), text.size(), 0) != 0)
            throwFromErrno(errno, pathText);
        return;
    }
    // The value is written while the file is writable, then the write bits follow read-only.
    if (!(mode & S_IWUSR))
        ::fchmod(fd.get(), mode | S_IWUSR);
    // On failure the original mode is put back, and the errno saved before fchmod is the one
    // thrown.
    if (::fsetxattr(fd.get(), AttributeName, text.data(), text.size(), 0) != 0) {
        const int e = errno;
        ::fchmod(fd.get(), mode);
        throwFromErrno(e, pathText);
    }
    // ReadOnly clears every write bit (owner, group and other); without it only the owner's bit is
    // added, e.g. 0444 becomes 0644.
    const mode_t wanted = (value & attr::ReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (::fchmod(fd.get(), wanted) != 0)
        throwFromErrno(errno, pathText);
}

// Creates one folder whose parent must already exist; an existing name or the confined folder
// itself is a PathFileAccess error.
void ConfinedFolder::createFolder(const QString& pathText) const
{
    if (!holds(pathText))
        return nv::createFolder(pathText);
    const Place p = ConfinedResolver::place(folderNative_, resolve_, pathText);
    if (p.name.isEmpty() || ::mkdirat(p.folder.get(), p.name.constData(), 0777) != 0)
        throwFileError(err::PathFileAccess, pathText);
    noteEntryAdded(p.native);
}

// Removes one empty folder by name; the folder itself, a non-empty folder or a missing one is a
// PathFileAccess error.
void ConfinedFolder::removeFolder(const QString& pathText) const
{
    if (!holds(pathText))
        return nv::removeFolder(pathText);
    const Place p = ConfinedResolver::place(folderNative_, resolve_, pathText);
    if (p.name.isEmpty() || ::unlinkat(p.folder.get(), p.name.constData(), AT_REMOVEDIR) != 0)
        throwFileError(err::PathFileAccess, pathText);
    noteEntryRemoved(p.native);
}

// Unlike the other operations, a path outside the folder is refused rather than handed on. Each
// component is created when missing, then opened without following links, so an existing link is
// refused rather than walked through.
void ConfinedFolder::makePath(const QString& pathText) const
{
    if (!holds(pathText))
        refuse(pathText, QStringLiteral("不在") + folderNative_ + QStringLiteral("中"));
    for (const QString& part : separatorsUnified(pathText).split(u'/'))
        if (part == QLatin1String(".."))
            refuse(pathText, QStringLiteral("越出所在文件夹"));
    const QString native = nativePath(pathText);
    Fd current(
        ::open(QFile::encodeName(folderNative_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString walked = folderNative_;
    for (const QByteArray& component : ConfinedResolver::below(folderNative_, native, pathText)) {
        // A path equal to the folder has no components and creates nothing.
        if (!current.valid())
            throwFromErrno(errno, pathText);
        walked += QLatin1Char('/') + QFile::decodeName(component);
        // For an existing component mkdirat fails and is ignored; only folders actually made are
        // recorded.
        if (::mkdirat(current.get(), component.constData(), 0777) == 0)
            noteEntryAdded(walked);
        Fd next(::openat(current.get(), component.constData(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            struct stat st;
            // Both ELOOP and a link seen by fstatat refuse, which also covers a link that
            // O_DIRECTORY rejects with ENOTDIR.
            if (errno == ELOOP
                || (::fstatat(current.get(), component.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISLNK(st.st_mode)))
                refuseLink(pathText);
            throwFromErrno(errno, pathText);
        }
        current = std::move(next);
    }
}

} // namespace nv
