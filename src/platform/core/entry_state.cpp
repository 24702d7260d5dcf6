/*
 * Reads one entry's DOS attributes and times through POSIX calls. storedDosAttrib fetches the raw
 * user.DOSATTRIB value. parseDosAttrib reads it either as plain hex text or as Samba's binary
 * record. entryAttributes then combines that value with what stat reports (folder or not, owner
 * write bit) and with the name (a leading dot). formatDosAttrib writes the plain hex form that
 * parseDosAttrib reads back, and readEntryTimes turns statx times into milliseconds.
 */
#include "platform/core/entry_state.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <cerrno>

namespace nv::core {

namespace {

constexpr const char* AttributeName = "user.DOSATTRIB";

// Space plus tab through carriage return, which is the same set that isspace accepts in the C
// locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "0x" and 1 to 8 significant hex digits, blanks around the digits allowed.
std::optional<uint32_t> parseHexText(std::string_view text)
{
    // "0x" must be the very first two characters, so a caller that allows leading blanks trims the
    // text first.
    if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    const std::string_view digits = trimmed(text.substr(2));
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        // Leading zeros leave value at 0, so any number of them passes. Because the check runs
        // after every digit, a ninth significant digit goes past 0xFFFFFFFF and refuses the text
        // before uint64_t could overflow.
        value = value * 16 + uint64_t(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return uint32_t(value);
}

// The highest byte is shifted in first; for example, the bytes 0x20 0x00 give 0x0020. Callers
// check that at + bytes lies within b.
uint32_t readLe(std::string_view b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + size_t(i)]);
    return v;
}

// Rounds up to a multiple of `to`; for example, alignUp(5, 4) is 8 and alignUp(8, 4) stays 8.
size_t alignUp(size_t at, size_t to) { return (at + to - 1) / to * to; }

// Samba's record: a NUL-terminated hex text, then (NDR, little-endian, aligned) a 16-bit
// version, the 16-bit union level, and the version's structure. Version 1 starts with the
// attributes; versions 2 to 5 start with 32-bit valid flags followed by the attributes.
std::optional<uint32_t> parseSambaRecord(std::string_view b, size_t textEnd)
{
    // Worked example: for "0x20\0…" the NUL is at 4, so the version is read at alignUp(5, 2) = 6
    // and the level at 8. The structure then starts at alignUp(10, 4) = 12, and for version 3 the
    // attributes are read at 16.
    size_t at = alignUp(textEnd + 1, 2);
    if (at + 4 > b.size())
        return std::nullopt;
    const uint32_t version = readLe(b, at, 2);
    const uint32_t level = readLe(b, at + 2, 2);
    // A version that differs from the level, or lies outside 1 to 5, is not taken as a record, so
    // the caller falls back to the hex text.
    if (version != level || version < 1 || version > 5)
        return std::nullopt;
    at = alignUp(at + 4, 4);
    if (version >= 2)
        at += 4; // valid_flags (version 2: the old flags word in the same place)
    if (at + 4 > b.size())
        return std::nullopt;
    return readLe(b, at, 4);
}

// Nanoseconds are truncated to whole milliseconds; for example, 1 s and 999999999 ns give 1999.
int64_t toMs(const statx_timestamp& t) { return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

} // namespace

std::optional<uint32_t> parseDosAttrib(std::string_view stored)
{
    const size_t nul = stored.find('\0');
    if (nul == std::string_view::npos)
        return parseHexText(trimmed(stored));
    if (const auto fromRecord = parseSambaRecord(stored, nul))
        return fromRecord;
    // A text ending at a NUL but followed by no valid record still gives its hex part.
    return parseHexText(stored.substr(0, nul));
}

std::string formatDosAttrib(uint32_t attributes)
{
    // Digits are built from the least significant end, and there is always at least one: 0 gives
    // "0x0" and 0x21 gives "0x21".
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[attributes % 16]);
        attributes /= 16;
    } while (attributes != 0);
    return "0x" + hex;
}

std::optional<std::string> storedDosAttrib(const std::string& nativePath)
{
    // First tries a 256-byte buffer. ERANGE means the value is longer, so the size is asked for
    // and the value read again into a buffer of that size.
    std::string buffer(256, '\0');
    ssize_t length = ::getxattr(nativePath.c_str(), AttributeName, buffer.data(), buffer.size());
    if (length < 0 && errno == ERANGE) {
        length = ::getxattr(nativePath.c_str(), AttributeName, nullptr, 0);
        if (length > 0) {
            buffer.resize(size_t(length));
            length = ::getxattr(nativePath.c_str(), AttributeName, buffer.data(), buffer.size());
        }
    }
    // Any failure, including an entry without the attribute, gives nullopt.
    if (length < 0)
        return std::nullopt;
    buffer.resize(size_t(length));
    return buffer;
}

bool statEntry(const std::string& nativePath, struct stat& st)
{
    // lstat is tried only when stat fails, for example on a dangling link, and st then describes
    // the link itself.
    return ::stat(nativePath.c_str(), &st) == 0 || ::lstat(nativePath.c_str(), &st) == 0;
}

uint32_t entryAttributes(const std::string& nativePath, const struct stat& st)
{
    const bool folder = S_ISDIR(st.st_mode);
    const std::optional<std::string> stored = storedDosAttrib(nativePath);
    const std::optional<uint32_t> parsed = stored ? parseDosAttrib(*stored) : std::nullopt;
    // The stored folder bit is dropped so that only the entry's real type sets it. For example, a
    // stored 0x11 on a file without S_IWUSR gives 0x01.
    uint32_t a = parsed.value_or(attr::Normal) & ~attr::Directory;
    if (folder)
        a |= attr::Directory;
    // Folders keep read-only in the stored value only: without write bits nothing could be
    // created or removed in them, which the read-only flag of a folder never meant.
    if (!folder && !(st.st_mode & S_IWUSR))
        a |= attr::ReadOnly;
    // When there is no "/", rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the name.
    const std::string_view name = std::string_view(nativePath).substr(nativePath.rfind('/') + 1);
    if (name.starts_with('.') && name != "." && name != "..")
        a |= attr::Hidden;
    return a;
}

std::optional<EntryTimes> readEntryTimes(const std::string& nativePath)
{
    struct statx sx;
    // Flags 0 follow links. STATX_BTIME is requested, but createdMs is set only when stx_mask
    // reports that the file system supplied it.
    if (::statx(AT_FDCWD, nativePath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    EntryTimes times;
    if (sx.stx_mask & STATX_BTIME)
        times.createdMs = toMs(sx.stx_btime);
    times.lastAccessMs = toMs(sx.stx_atime);
    times.lastWriteMs = toMs(sx.stx_mtime);
    return times;
}

} // namespace nv::core
