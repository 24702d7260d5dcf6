#include "platform/text_file.h"
#include "platform/folder_listing.h"

#include "platform/core/iconv_conversion.h"
#include "platform/file_errors.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

// The code page a setting names, or GBK when it names one the converter does not know.
QByteArray codePageNamed(const QByteArray& configured)
{
    // GBK is always known; asking the converter library would load it for nothing.
    if (configured.compare("GBK", Qt::CaseInsensitive) == 0)
        return configured;
    if (!configured.isEmpty() && QStringEncoder(configured.constData()).isValid())
        return configured;
    if (!configured.isEmpty())
        qWarning("nvscore.ini: CodePage \"%s\" is not a known code page; GBK is used",
                 configured.constData());
    return QByteArrayLiteral("GBK");
}

void writeAll(const QString& pathText, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile f(nativePath(pathText));
    // A read-only file is refused for every user, the administrator included, as on the original.
    struct stat st;
    const bool present = ::stat(QFile::encodeName(f.fileName()).constData(), &st) == 0;
    const bool readOnly = present && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
    // Opening a FIFO or a device would wait for a reader or write into it: only regular files.
    if ((present && !S_ISREG(st.st_mode)) || readOnly || !f.open(mode)
        || f.write(bytes) != bytes.size() || !f.flush())
        throwFileError(err::PathFileAccess, pathText);
    noteEntryAdded(f.fileName());
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encodeText(line) + "\r\n";
    return bytes;
}

enum class Writing { Append, Replace };

// Writes a regular file that is never a link's target: a symbolic link, FIFO or device node in
// its place is removed once and a regular file takes its place. A file is emptied for Replace
// only once it is known to be a writable regular file.
void writeNoFollow(const QString& path, const QByteArray& bytes, Writing how)
{
    const QString native = nativePath(path);
    const QByteArray name = QFile::encodeName(native);
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(name.constData(),
                              O_WRONLY | (how == Writing::Append ? O_APPEND : 0) | O_CREAT
                                  | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              0666);
        const int openErrno = errno;
        struct stat st;
        const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (fd >= 0 && !regular)
            ::close(fd);
        // ELOOP: a symbolic link; ENXIO: a FIFO nobody reads. Either goes, once.
        const bool foreign =
            (fd < 0 && (openErrno == ELOOP || openErrno == ENXIO)) || (fd >= 0 && !regular);
        if (foreign && attempt == 0 && ::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode)
            && ::unlink(name.constData()) == 0)
            continue;
        if (fd < 0 || !regular)
            throwFileError(err::PathFileAccess, path);
        // A read-only file is refused for every user, the administrator included, as appendLine
        // and writeLines do.
        bool ok =
            (st.st_mode & S_IWUSR) != 0 && (how == Writing::Append || ::ftruncate(fd, 0) == 0);
        for (qsizetype done = 0; ok && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            done += ok ? n : 0;
        }
        ::close(fd);
        if (!ok)
            throwFileError(err::PathFileAccess, path);
        noteEntryAdded(native);
        return;
    }
}

} // namespace

namespace {

bool isGbk(const QByteArray& name) { return name.compare("GBK", Qt::CaseInsensitive) == 0; }

} // namespace

CodePageConverters::CodePageConverters(const QByteArray& name) : name_(name)
{
    if (isGbk(name)) {
        // UTF-8 is built into the C library; UTF-16 would load a converter module of its own.
        toCodePage_ = std::make_unique<core::IconvConversion>("GBK", "UTF-8");
        fromCodePage_ = std::make_unique<core::IconvConversion>("UTF-8", "GBK");
    }
}

CodePageConverters::~CodePageConverters() = default;

QByteArray CodePageConverters::encode(QStringView text)
{
    // A lone surrogate has no UTF-8 form: such a text goes to Qt's converter whole.
    if (toCodePage_ && text.isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        if (const std::optional<std::string> bytes =
                toCodePage_->convertWhole(std::string_view(utf8.constData(), utf8.size())))
            return QByteArray(bytes->data(), qsizetype(bytes->size()));
    }
    if (!encoder_)
        encoder_.emplace(name_.constData());
    encoder_->resetState();
    return encoder_->encode(text);
}

QString CodePageConverters::decode(QByteArrayView bytes)
{
    if (fromCodePage_) {
        if (const std::optional<std::string> utf8 =
                fromCodePage_->convertWhole(std::string_view(bytes.data(), size_t(bytes.size()))))
            return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    }
    if (!decoder_)
        decoder_.emplace(name_.constData());
    decoder_->resetState();
    return decoder_->decode(bytes);
}

CodePageConverters& configuredCodePage()
{
    struct Kept {
        QByteArray configured;
        std::optional<CodePageConverters> converters;
    };
    thread_local Kept kept;
    const QByteArray configured =
        programSetting(QString::fromLatin1(setting::CodePage)).trimmed().toLatin1();
    if (!kept.converters || configured != kept.configured) {
        kept.converters.emplace(codePageNamed(configured));
        kept.configured = configured;
    }
    return *kept.converters;
}

QByteArray encodeText(const QString& text) { return configuredCodePage().encode(text); }

QString decodeText(const QByteArray& bytes) { return configuredCodePage().decode(bytes); }

QByteArray readBytes(const QString& path)
{
    QFile f(nativePath(path));
    // A FIFO or device would wait for a writer or never end: only regular files are read.
    struct stat st;
    if (::stat(QFile::encodeName(f.fileName()).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throwFileError(err::PathFileAccess, path);
    if (!f.open(QIODevice::ReadOnly)) {
        struct stat st;
        const bool present = ::stat(QFile::encodeName(f.fileName()).constData(), &st) == 0;
        throwFileError(present ? err::PathFileAccess : err::FileNotFound, path);
    }
    return f.readAll();
}

QString readAllText(const QString& path) { return decodeText(readBytes(path)); }

QStringList readLines(const QString& path) { return splitTextLines(readAllText(path)); }

QStringList splitTextLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

void appendLine(const QString& path, const QString& line)
{
    writeAll(path, encodeText(line) + "\r\n", QIODevice::WriteOnly | QIODevice::Append);
}

void appendLineNoFollow(const QString& path, const QString& line)
{
    writeNoFollow(path, encodeText(line) + "\r\n", Writing::Append);
}

void writeLinesNoFollow(const QString& path, const QStringList& lines)
{
    writeNoFollow(path, encodeLines(lines), Writing::Replace);
}

void writeLines(const QString& path, const QStringList& lines)
{
    writeAll(path, encodeLines(lines), QIODevice::WriteOnly | QIODevice::Truncate);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    writeAll(path, bytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace nv
