/*
 * Reads a student-provided file through one descriptor, so the checks and the read concern the
 * same file: open refuses a symbolic link as the last component and does not block on a FIFO,
 * fstat requires a regular file within the byte bound, and the read loop enforces the bound again
 * while the file grows. Refusals throw RunError with the path and a reason; other errors go
 * through throwFromErrno. The text and line readers decode the bytes in the configured code page
 * and split them as text_file does.
 */
#include "platform/student_file.h"
#include "platform/number_setting.h"

#include "platform/file_errors.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "platform/text_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

constexpr qint64 DefaultMaxAnswerFileBytes = 4 * 1024 * 1024;

[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw RunError(err::PathFileAccess,
                   RunError::describe(err::PathFileAccess) + QStringLiteral(": ") + path
                       + QStringLiteral(" (") + reason + u')');
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("超过 ") + QString::number(limit)
        + QStringLiteral(" 字节的上限 nvscore.ini Grading/MaxAnswerFileBytes");
}

// Closes the descriptor on every exit, including the throws between open and return.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

qint64 MaxAnswerFileBytes()
{
    return numberSetting(setting::MaxAnswerFileBytes, DefaultMaxAnswerFileBytes);
}

QByteArray readStudentFileBytes(const QString& path)
{
    const QByteArray native = QFile::encodeName(nativePath(path));
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below as not regular.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // errno is saved before any description text is built, since building it may change errno.
        const int saved = errno;
        // With O_NOFOLLOW a symbolic link as the last path component makes open fail with ELOOP.
        if (saved == ELOOP)
            refuse(path, QStringLiteral("是符号链接，不读取"));
        throwFromErrno(saved, path);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        throwFromErrno(errno, path);
    if (!S_ISREG(st.st_mode))
        refuse(path, QStringLiteral("不是普通文件，不读取"));
    const qint64 limit = MaxAnswerFileBytes();
    if (st.st_size > limit)
        refuse(path, QString::number(st.st_size) + QStringLiteral(" 字节，") + tooLarge(limit));
    // The file may grow while it is read: never take more than the bound.
    QByteArray bytes;
    // One byte past the reported size shows growth: a file that grew fills the buffer and reaches
    // the bound check. With bound 4 MiB and size 100, the buffer is 101 bytes; after 101 bytes it
    // grows to min(bound + 1, 101 * 2 + 4096) = 4298.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The buffer never grows past limit + 1, so filling it there means the file is over
            // the bound.
            if (got > limit)
                refuse(path, tooLarge(limit));
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(got) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwFromErrno(errno, path);
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        refuse(path, tooLarge(limit));
    // Drops the spare byte and capacity; an empty file gives an empty array.
    bytes.resize(got);
    return bytes;
}

QString readStudentFileText(const QString& path) { return decodeText(readStudentFileBytes(path)); }

QStringList readStudentFileLines(const QString& path)
{
    return splitTextLines(readStudentFileText(path));
}

} // namespace nv
