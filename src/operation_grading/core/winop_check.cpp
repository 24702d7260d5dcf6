/*
 * Checks each item of a parsed Windows-operation convention against the files under a student
 * folder and puts each failure into Chinese words for the student. CheckWinopConvention parses the
 * convention, builds one Checker and calls Checker::check on every item in convention order; the
 * order matters because the Checker carries the size of the last filelen line and the selector of
 * the last filetime line on to later lines. Path texts are expanded for the student folder and
 * walked to native paths through files.paths, and file texts are decoded with files.codePage. The
 * item scores are summed for scaledScore and errorLines.
 */
#include "operation_grading/core/winop_check.h"

#include "operations/core/convention.h"
#include "operations/core/text_u16.h"
#include "platform/core/entry_state.h"
#include "platform/core/shell_link_parse.h"
#include "platform/core/utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <optional>

namespace nv::core {

namespace {

using namespace std::string_literals;

constexpr std::u16string_view Student = u"#\\";

// The path as a student reads it: inside the student folder without the folder itself.
std::u16string shown(std::u16string_view written)
{
    std::u16string_view s = trimmed(written);
    if (s.starts_with(u"^#\\"))
        s.remove_prefix(3);
    else if (s.starts_with(Student))
        s.remove_prefix(2);
    // For example "#\A\B" shows as "A\B", and "#\" with nothing after it shows as the word for the
    // student folder.
    return s.empty() ? u"考生文件夹" : std::u16string(s);
}

std::u16string kindWord(bool file) { return file ? u"文件" : u"文件夹"; }

struct Day {
    int year = 0, month = 0, day = 0;
    bool operator==(const Day&) const = default;
};

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Dates as the convention writes them: four-digit year first, "-", "/" or "." between.
std::optional<Day> conventionDate(std::u16string_view text)
{
    const std::u16string_view t = trimmed(text);
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        const size_t start = at;
        // Each part stops after four digits, so a fifth digit is left for the separator test,
        // which then fails; month and day are refused above two digits.
        while (at < t.size() && t[at] >= u'0' && t[at] <= u'9' && at - start < 4)
            parts[p] = parts[p] * 10 + (t[at++] - u'0');
        const size_t digits = at - start;
        if (p == 0 ? digits != 4 : (digits < 1 || digits > 2))
            return std::nullopt;
        if (p < 2) {
            if (at >= t.size() || (t[at] != u'-' && t[at] != u'/' && t[at] != u'.'))
                return std::nullopt;
            ++at;
        }
    }
    if (at != t.size())
        return std::nullopt;
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const Day d{parts[0], parts[1], parts[2]};
    if (d.year == 0 || d.month < 1 || d.month > 12 || d.day < 1)
        return std::nullopt;
    // February gets its 29th day only in a leap year, so day 29 of month 2 fails in a century year
    // not divisible by 400, and a year of 0 is refused.
    if (d.day > Days[d.month - 1] + (d.month == 2 && isLeap(d.year) ? 1 : 0))
        return std::nullopt;
    return d;
}

Day utcDay(int64_t ms)
{
    // Division rounds toward zero, so negative times are floored by hand: ms = -1 gives (-1 - 999)
    // / 1000 = -1 second, the day before the epoch, not the epoch day.
    const time_t seconds = time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    struct tm t {};
    gmtime_r(&seconds, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

// The bytes of a regular file of at most `limit` bytes; nullopt for anything else.
std::optional<std::string> fileBytes(const std::string& native, uint64_t limit)
{
    const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    // Type and size are checked with fstat on the descriptor that was opened, so they describe the
    // object that is read and not whatever the name points to later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > limit) {
        ::close(fd);
        return std::nullopt;
    }
    // The file may grow while it is read: never more than the bound.
    std::string bytes;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        // A read that would pass the limit leaves the loop with n > 0, and so does a read error;
        // the n != 0 test below turns both into nullopt, so only a read that reached end of file
        // returns bytes.
        if (n < 0 || bytes.size() + size_t(n) > limit)
            break;
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    if (n != 0)
        return std::nullopt;
    return bytes;
}

// What a run of the checks carries from one line to the next, as the interpreter does.
struct Checker {
    const WinopFiles& files;
    std::u16string folder; // student folder with its trailing backslash
    std::u16string desktop;
    // Length in bytes from the last filelen line whose size ended in K or B; 0 until such a line
    // is seen.
    double sizedLength = 0;
    // 1 or 2 from the last filetime line with a valid selector; while it is 0, no filetime line
    // holds.
    int dateSelector = 0;

    std::string native(std::u16string_view written) const
    {
        // "#\" is replaced by the student folder before the walk, and the walked path is made
        // UTF-8 for the POSIX calls.
        return utf16ToUtf8(walkNativePath(expandStudentFolder(written, folder), files.paths));
    }
    std::optional<struct stat> entry(std::u16string_view written) const
    {
        struct stat st;
        if (!statEntry(native(written), st))
            return std::nullopt;
        return st;
    }
    bool anyEntry(std::u16string_view w) const { return entry(w).has_value(); }
    bool isFolder(std::u16string_view w) const
    {
        const auto st = entry(w);
        return st && S_ISDIR(st->st_mode);
    }
    bool fileExists(std::u16string_view w) const
    {
        const auto st = entry(w);
        return st && !S_ISDIR(st->st_mode);
    }

    // The failure text, empty when the state holds.
    std::u16string check(const ConventionItem& item, bool& checked)
    {
        // checked starts true and only Day items and unknown commands clear it, so those lines
        // count neither in checkedScore nor as failures.
        checked = true;
        switch (item.kind) {
        case ConventionItemKind::Day:
            checked = false;
            return {};
        case ConventionItemKind::DesktopShortcut:
            return linkFailure(desktop + u"\\" + item.link + u".lnk", item.target,
                               u"桌面\\" + item.link);
        case ConventionItemKind::FolderShortcut:
            return folderShortcut(item);
        case ConventionItemKind::Command:
            break;
        }
        return command(item, checked);
    }

    // Windows texts and path texts of this machine name the same place when their native paths do.
    bool sameTarget(std::u16string_view a, std::u16string_view b) const
    {
        // Both sides are trimmed and walked to native paths before a case-blind compare, so a
        // Windows text and a path of this machine for the same place compare equal.
        return equalsIgnoringCase(walkNativePath(trimmed(a), files.paths),
                                  walkNativePath(trimmed(b), files.paths));
    }

    std::u16string linkFailure(const std::u16string& link, const std::u16string& writtenTarget,
                               const std::u16string& name) const
    {
        // An unreadable or oversized .lnk gives no parse, which is reported as the shortcut not
        // created; a parsed link with another target is reported as not pointing at the written
        // target.
        const auto bytes = fileBytes(native(link), files.maxFileBytes);
        const auto back = bytes
            ? parseShellLinkBytes(*bytes,
                                  [this](std::string_view b) { return files.codePage.decode(b); })
            : std::nullopt;
        if (back && sameTarget(back->target, expandStudentFolder(writtenTarget, folder)))
            return {};
        return back ? u"快捷方式 " + name + u" 没有指向 " + shown(writtenTarget)
                    : u"快捷方式 " + name + u" 没有建立";
    }

    std::u16string folderShortcut(const ConventionItem& item) const
    {
        // As the interpreter names it: ".lnk" dropped, the base name up to its first ".".
        const std::u16string written = replaceAll(midOf(item.link, 3), u".lnk", u"", true);
        const size_t slash = written.rfind(u'\\');
        const std::u16string parent =
            slash == std::u16string::npos ? std::u16string() : written.substr(0, slash + 1);
        std::u16string base = slash == std::u16string::npos ? written : written.substr(slash + 1);
        // For example a remainder "A\b.c" gives parent "A\" and base "b", so the link read is the
        // student folder plus "A\b.lnk" and the student sees "A\b".
        base = base.substr(0, base.find(u'.'));
        return linkFailure(folder + parent + base + u".lnk", item.target, parent + base);
    }

    std::u16string command(const ConventionItem& item, bool& checked)
    {
        const std::u16string& w = item.command;
        const bool file = item.fileFlag;
        const std::u16string a = item.operand(0);
        const std::u16string b = item.operand(1);
        // Each command is checked by the state it leaves behind, not by the operation itself: md
        // needs a folder at a, rd needs nothing left at a.
        if (w == u"md")
            return isFolder(a) ? u""s : u"文件夹 " + shown(a) + u" 没有建立";
        if (w == u"rd")
            return !anyEntry(a) ? u""s : u"文件夹 " + shown(a) + u" 没有删除";
        // For del the word is always the one for a file; for recycled and norecycled the item's
        // file flag chooses it.
        if (w == u"del" || w == u"recycled" || w == u"norecycled")
            return !anyEntry(a) ? u""s
                                : kindWord(file || w == u"del") + u" " + shown(a) + u" 没有删除";
        if (w == u"return") {
            const bool there = file ? fileExists(a) : isFolder(a);
            return there ? u""s : kindWord(file) + u" " + shown(a) + u" 没有还原";
        }
        if (w == u"copy") {
            // A file copy needs both files readable within maxFileBytes and byte-equal; a folder
            // copy only needs both folders to exist.
            const bool done = file ? fileExists(a) && fileExists(b) && sameBytes(a, b)
                                   : isFolder(a) && isFolder(b);
            return done ? u""s : kindWord(file) + u" " + shown(a) + u" 没有复制为 " + shown(b);
        }
        if (w == u"move" || w == u"ren") {
            const bool target = file ? fileExists(b) : isFolder(b);
            // Both move and ren need the target present and nothing at all left at the source.
            if (target && !anyEntry(a))
                return {};
            return kindWord(file) + u" " + shown(a) + u" 没有"
                + (w == u"ren" ? u"改名为" : u"移动到") + u" " + shown(b);
        }
        if (w == u"attrib")
            return attrib(a, b, file);
        if (w == u"filecont")
            return filecont(a, b);
        if (w == u"filelen")
            return filelen(a, b);
        if (w == u"filetime")
            return filetime(a, b, item.operand(2));
        checked = false; // screensafe: the setting lives outside the student's files
        return {};
    }

    bool sameBytes(std::u16string_view a, std::u16string_view b) const
    {
        const auto x = fileBytes(native(a), files.maxFileBytes);
        const auto y = fileBytes(native(b), files.maxFileBytes);
        return x && y && *x == *y;
    }

    std::u16string attrib(std::u16string_view a, std::u16string_view tokens, bool file) const
    {
        const std::u16string wrong =
            kindWord(file) + u" " + shown(a) + u" 的属性不是 " + std::u16string(trimmed(tokens));
        const auto st = entry(a);
        // A missing entry fails; a folder line needs a folder, while a file line accepts any
        // existing entry.
        if (!st || (!file && !S_ISDIR(st->st_mode)))
            return wrong;
        // Only the attributes the line names are checked; the last token naming one decides it.
        uint32_t mustSet = 0, mustClear = 0;
        for (const std::u16string& token : splitSkipEmpty(tokens, u' ')) {
            const char16_t letter = token.back();
            uint32_t bit = 0;
            // Lower-case letters are folded, so "+h" and "+H" name the same attribute; any other
            // letter is skipped.
            switch (letter >= u'a' && letter <= u'z' ? char16_t(letter - 32) : letter) {
            case u'H':
                bit = attr::Hidden;
                break;
            case u'S':
                bit = attr::System;
                break;
            case u'R':
                bit = attr::ReadOnly;
                break;
            case u'A':
                bit = attr::Archive;
                break;
            default:
                continue;
            }
            // For example "+h -r +r": H must be set, and R is first put in mustClear and then
            // moved to mustSet by the later token; a token starting with neither sign changes
            // nothing.
            if (token.front() == u'+') {
                mustSet |= bit;
                mustClear &= ~bit;
            } else if (token.front() == u'-') {
                mustClear |= bit;
                mustSet &= ~bit;
            }
        }
        // The entry's attributes are read with its name and the stat already taken, then compared
        // with only the named bits.
        const uint32_t now = entryAttributes(native(a), *st);
        return (now & mustSet) == mustSet && (now & mustClear) == 0 ? u""s : wrong;
    }

    std::u16string filecont(std::u16string_view a, std::u16string_view content) const
    {
        const std::u16string wrong =
            u"文件 " + shown(a) + u" 的内容不是“" + std::u16string(content) + u"”";
        if (!fileExists(a))
            return u"文件 " + shown(a) + u" 没有建立";
        const auto bytes = fileBytes(native(a), files.maxFileBytes);
        if (!bytes)
            return wrong;
        const std::u16string text = files.codePage.decode(*bytes);
        // The decoded file text and the written content are both trimmed, so surrounding blanks
        // and line ends on either side do not matter.
        return trimmed(text) == trimmed(content) ? u""s : wrong;
    }

    std::u16string filelen(std::u16string_view a, std::u16string_view size)
    {
        // Only a capital K or B sets the length; any other ending keeps the previous line's.
        if (size.ends_with(u'K')) {
            if (const auto n = toDouble(size.substr(0, size.size() - 1)))
                sizedLength = std::round(*n * 1024.0);
        } else if (size.ends_with(u'B')) {
            if (const auto n = toDouble(size.substr(0, size.size() - 1)))
                sizedLength = std::round(*n);
        }
        if (!fileExists(a))
            return u"文件 " + shown(a) + u" 没有建立";
        const auto st = entry(a);
        const double length = st && S_ISREG(st->st_mode) ? double(st->st_size) : 0;
        // The size may be off by up to 9 bytes: "2K" sets 2048, so lengths 2039 to 2057 hold; "5k"
        // ends in neither K nor B and keeps the previous length.
        return st && std::abs(length - sizedLength) <= 9
            ? u""s
            : u"文件 " + shown(a) + u" 的大小不是 " + std::u16string(size);
    }

    std::u16string filetime(std::u16string_view a, std::u16string_view selector,
                            std::u16string_view date)
    {
        // A selector other than 1 or 2, such as "3" or text, keeps the previous line's selector.
        if (const auto s = toInteger(selector); s && (*s == 1 || *s == 2))
            dateSelector = int(*s);
        const std::u16string wrong = u"文件 " + shown(a) + u" 的日期不是 " + std::u16string(date);
        if (!fileExists(a))
            return u"文件 " + shown(a) + u" 没有建立";
        const std::optional<Day> wanted = conventionDate(date);
        const std::optional<EntryTimes> times = readEntryTimes(native(a));
        if (!wanted || !times)
            return wrong;
        // Creation dates cannot be set on this system: a creation-date line also accepts the
        // last-write date, which is what a student (and the interpreter) can set.
        const bool writeMatches = utcDay(times->lastWriteMs) == *wanted;
        const bool createMatches = times->createdMs && utcDay(*times->createdMs) == *wanted;
        const bool holds =
            dateSelector == 2 ? writeMatches : dateSelector == 1 && (createMatches || writeMatches);
        return holds ? u""s : wrong;
    }
};

} // namespace

float WinopCheck::scaledScore(float fullMarks) const
{
    // For example 6 held out of 8 checked with full marks 20 gives 6 / 8 * 20 = 15.
    if (!conventionError.empty() || items.empty())
        return 0;
    if (checkedScore <= 0)
        return fullMarks;
    return float(heldScore) / float(checkedScore) * fullMarks;
}

std::vector<std::u16string> WinopCheck::errorLines() const
{
    if (!conventionError.empty())
        return {conventionError};
    std::vector<std::u16string> lines;
    // Failures are listed in convention order; items that were not checked never add a line.
    for (const WinopItemCheck& item : items) {
        if (item.checked && !item.holds)
            lines.push_back(item.failure);
    }
    if (items.empty())
        lines.push_back(u"评分约定没有可评的项目");
    return lines;
}

WinopCheck CheckWinopConvention(std::u16string_view convention, std::u16string_view studentFolder,
                                std::u16string_view desktopFolder, const WinopFiles& files)
{
    WinopCheck result;
    const ConventionParse parsed = parseConvention(convention);
    if (!parsed.value) {
        result.conventionError = u"评分约定有误：" + parsed.error;
        return result;
    }
    Checker checker{files, std::u16string(studentFolder), std::u16string(desktopFolder)};
    // A backslash is added because native and folderShortcut join paths by plain concatenation: a
    // folder text "X" would otherwise turn "#\a" into "Xa".
    if (!studentFolder.ends_with(u'\\') && !studentFolder.ends_with(u'/'))
        checker.folder += u'\\';
    for (const ConventionItem& item : parsed.value->items) {
        WinopItemCheck c;
        c.line = item.line;
        c.text = item.text;
        c.score = item.score;
        c.failure = checker.check(item, c.checked);
        // An item holds only when it was checked and gave no failure text; unchecked items add to
        // neither sum.
        c.holds = c.checked && c.failure.empty();
        if (c.checked) {
            result.checkedScore += c.score;
            if (c.holds)
                result.heldScore += c.score;
        }
        result.items.push_back(std::move(c));
    }
    return result;
}

} // namespace nv::core
