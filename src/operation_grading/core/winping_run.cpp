/*
 * Runs the reference Windows-operation grader from argument text to result files.
 * ParseWinpingArguments splits the text at grave accents, CheckWinopConvention grades the
 * convention, and writeResults clears the old err.dat and writes the new err.dat and score.dat. A
 * text too long for one argument reaches it through WinpingArgumentFile. Unreadable arguments
 * still produce score.dat with 0 and the reason as the error line.
 */
#include "operation_grading/core/winping_run.h"

#include "operations/core/text_u16.h"
#include "platform/core/utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nv::core {

namespace {

constexpr char16_t Separator = u'`';

std::vector<std::u16string> fields(std::u16string_view text)
{
    std::vector<std::u16string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(Separator, start);
        // Empty fields are kept, unlike splitSkippingEmpty, because positions matter: "a``b" gives
        // "a", "" and "b".
        out.emplace_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos)
            return out;
        start = end + 1;
    }
}

// Replaces the file with `bytes`; false (errno set) when it cannot be written.
bool writeFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is treated as a failure so the loop cannot spin without progress.
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    return ::close(fd) == 0;
}

bool writeLines(const std::string& path, const std::vector<std::u16string>& lines,
                const CodePage& codePage)
{
    std::string bytes;
    for (const std::u16string& line : lines)
        bytes += codePage.encode(line) + "\r\n";
    if (writeFile(path, bytes))
        return true;
    std::fprintf(stderr, "winping: %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

bool writeResults(const std::string& folder, float score,
                  const std::vector<std::u16string>& errorLines, const CodePage& codePage)
{
    const std::string base = folder.ends_with('/') ? folder : folder + '/';
    const std::string err = base + "err.dat";
    ::unlink(err.c_str());
    if (!errorLines.empty() && !writeLines(err, errorLines, codePage))
        return false;
    return writeLines(base + "score.dat", {utf8ToUtf16(WinpingScoreText(score))}, codePage);
}

} // namespace

WinpingArguments ParseWinpingArguments(std::u16string_view text)
{
    WinpingArguments a;
    const std::vector<std::u16string> f = fields(text);
    // folder`convention`marks, or folder`convention`marks`reference date`grading date
    if (f.size() < 3) {
        a.error = u"评分参数应为 考生文件夹`约定`满分`基准日期`评分日期，收到的是“"
            + std::u16string(text) + u"”";
        return a;
    }
    // Five fields or more put marks and dates in the last three; three or four fields take only
    // the last as marks, so "F`c1`c2`10" reads convention "c1`c2" and marks "10".
    const size_t tail = f.size() >= 5 ? 3 : 1;
    a.studentFolder = trimmed(f.front());
    for (size_t i = 1; i < f.size() - tail; ++i)
        a.convention += (i > 1 ? u"`" : u"") + f[i];
    const std::u16string_view marks = trimmed(f[f.size() - tail]);
    if (tail == 3) {
        a.referenceDate = trimmed(f[f.size() - 2]);
        a.gradingDate = trimmed(f.back());
    }
    const std::optional<double> value = toDouble(marks);
    // Written so that "nan" fails too.
    if (!value || !(*value >= 0 && *value <= 3.4e38))
        a.error = u"评分参数中的满分“" + std::u16string(marks) + u"”不是数";
    else if (a.studentFolder.empty())
        a.error = u"评分参数中没有考生文件夹";
    // Full marks stay 0 whenever an error was set, including the missing-folder case where the
    // number itself was valid.
    a.fullMarks = value && !a.error.size() ? float(*value) : 0;
    return a;
}

std::optional<std::string> WinpingArgumentFile(const std::string& argument, uint64_t maxBytes)
{
    if (argument.size() < 2 || argument.front() != '@')
        return std::nullopt;
    const int fd = ::open(argument.c_str() + 1, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::string bytes;
    // The size is checked before reading and again after each read, so a file that grows past
    // maxBytes while it is read also fails.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= maxBytes;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, size_t(n));
        ok = bytes.size() <= maxBytes;
    }
    ::close(fd);
    return ok ? std::optional(bytes) : std::nullopt;
}

std::string WinpingScoreText(float score)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(score));
    std::string s = buffer;
    // Stripping stops at the first non-zero character or the point, so the zeros of the whole part
    // stay: "10.00" becomes "10." and then "10", "0.00" becomes "0".
    while (s.ends_with('0'))
        s.pop_back();
    if (s.ends_with('.'))
        s.pop_back();
    return s;
}

WinpingExit RunWinping(std::u16string_view argumentText, const std::string& resultFolder,
                       std::u16string_view desktopFolder, const WinopFiles& files)
{
    const WinpingArguments args = ParseWinpingArguments(argumentText);
    if (!args.error.empty()) {
        // Even bad arguments write score 0 with the reason, so the caller always finds score.dat
        // unless writing fails.
        return writeResults(resultFolder, 0, {args.error}, files.codePage)
            ? WinpingExit::BadArguments
            : WinpingExit::ResultsUnwritten;
    }
    const WinopCheck check =
        CheckWinopConvention(args.convention, args.studentFolder, desktopFolder, files);
    return writeResults(resultFolder, check.scaledScore(args.fullMarks), check.errorLines(),
                        files.codePage)
        ? WinpingExit::Graded
        : WinpingExit::ResultsUnwritten;
}

} // namespace nv::core
