/*
 * Checks a shell link's header size and class id, then walks its sections in order: it skips the
 * target ID list, takes the target from the link info, skips the name, and keeps the relative path
 * and working folder. A Reader holds the bytes, the caller's code-page decoder and an ok flag. Any
 * read that goes out of range clears the flag and gives zero or empty, and the parse returns
 * nothing if the flag is clear at the end.
 */
#include "platform/core/shell_link_parse.h"

#include <cstdint>

namespace nv::core {

namespace {

using namespace shell_link;

// Little-endian reads that report a cut-short buffer instead of running past it.
struct Reader {
    std::string_view bytes;
    const CodePageDecoder& decode;
    // Once false it stays false, so the single check at the end of parsing covers every read
    // before it.
    bool ok = true;

    // The sum is 64-bit, so adding a 32-bit offset and a length cannot wrap. For example, four
    // bytes at 70 of a 72-byte buffer would end at 74, so the read fails.
    bool fits(uint64_t at, uint64_t length)
    {
        if (at + length > bytes.size()) {
            ok = false;
            return false;
        }
        return true;
    }
    uint32_t u32(uint64_t at)
    {
        if (!fits(at, 4))
            return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<uint8_t>(bytes[at + uint64_t(i)]);
        return v;
    }
    uint16_t u16(uint64_t at)
    {
        if (!fits(at, 2))
            return 0;
        return uint16_t(static_cast<uint8_t>(bytes[at])
                        | (static_cast<uint8_t>(bytes[at + 1]) << 8));
    }
    std::u16string codePageZ(uint64_t at)
    {
        if (at >= bytes.size()) {
            ok = false;
            return {};
        }
        // A text with no NUL before the end of the buffer counts as cut short.
        const size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos) {
            ok = false;
            return {};
        }
        return decode(bytes.substr(at, end - at));
    }
    std::u16string utf16Z(uint64_t at)
    {
        std::u16string s;
        for (uint64_t p = at;; p += 2) {
            const uint16_t c = u16(p);
            if (!ok || c == 0)
                return s;
            s += char16_t(c);
        }
    }
    // A 16-bit count comes first, then that many characters, two bytes each when unicode; at moves
    // past both, so a unicode count of 3 takes 8 bytes.
    std::u16string counted(uint64_t& at, bool unicode)
    {
        const uint16_t n = u16(at);
        at += 2;
        const uint64_t width = unicode ? 2 : 1;
        if (!ok || !fits(at, n * width))
            return {};
        std::u16string s;
        if (unicode) {
            for (uint64_t i = 0; i < n; ++i)
                s += char16_t(u16(at + 2 * i));
        } else {
            s = decode(bytes.substr(at, n));
        }
        at += n * width;
        return s;
    }
};

} // namespace

std::optional<ShellLinkText> parseShellLinkBytes(std::string_view bytes,
                                                 const CodePageDecoder& decodeCodePage)
{
    Reader r{bytes, decodeCodePage};
    if (r.u32(0) != HeaderSize || bytes.size() < HeaderSize || bytes.substr(4, 16) != LinkClsid)
        return std::nullopt;
    const uint32_t flags = r.u32(20);
    uint64_t at = HeaderSize;
    if (flags & HasLinkTargetIDList)
        at += 2 + r.u16(at);

    ShellLinkText link;
    if (flags & HasLinkInfo) {
        const uint32_t size = r.u32(at);
        const uint32_t headerSize = r.u32(at + 4);
        const uint32_t infoFlags = r.u32(at + 8);
        if (infoFlags & VolumeIdAndLocalBasePath) {
            const uint32_t suffixAt = r.u32(at + 24);
            // A link info header of at least 0x24 bytes holds the Unicode base path offset at +28
            // and the suffix offset at +32. If that base offset is zero, the code-page path at +16
            // and the suffix at +24 are read instead.
            if (headerSize >= LinkInfoHeaderSize && r.u32(at + 28) != 0) {
                link.target = r.utf16Z(at + r.u32(at + 28));
                const uint32_t suffixUnicodeAt = r.u32(at + 32);
                if (suffixUnicodeAt)
                    link.target += r.utf16Z(at + suffixUnicodeAt);
            } else {
                link.target = r.codePageZ(at + r.u32(at + 16));
                if (suffixAt)
                    link.target += r.codePageZ(at + suffixAt);
            }
        }
        if (size < headerSize)
            return std::nullopt;
        at += size;
    }
    const bool unicode = flags & IsUnicode;
    // The name is read only to move at past it.
    if (flags & HasName)
        r.counted(at, unicode);
    if (flags & HasRelativePath)
        link.relativePath = r.counted(at, unicode);
    if (flags & HasWorkingDir)
        link.workingFolder = r.counted(at, unicode);
    if (!r.ok)
        return std::nullopt;
    return link;
}

} // namespace nv::core
