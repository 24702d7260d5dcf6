/*
 * Converts between an 8-bit code page and UTF-16 through IconvConversion, with UTF-16LE bytes as
 * the go-between in both directions. Decoding adds a fixed two-byte substitute for each refused
 * input byte and then packs byte pairs into code units. Encoding unpacks code units into byte
 * pairs and puts "?" for each refused character, treating a surrogate pair as one character.
 */
#include "platform/core/code_page.h"

#include "platform/core/iconv_conversion.h"

namespace nv::core {

namespace {

// A name counts as known when iconv can open a conversion from it to UTF-16LE.
bool known(const std::string& name) { return IconvConversion("UTF-16LE", name.c_str()).valid(); }

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

// An empty or unknown name falls back to GBK, so name_ always names a code page that iconv opened
// here.
CodePage::CodePage(std::string name) : name_(!name.empty() && known(name) ? name : "GBK") {}

std::u16string CodePage::decode(std::string_view bytes) const
{
    IconvConversion conversion("UTF-16LE", name_.c_str());
    // The skip callback consumes one byte, so each refused input byte gets its own substitute.
    const std::string utf16 = conversion.convert(bytes, std::string_view("\xFD\xFF", 2),
                                                 [](std::string_view) { return size_t(1); });
    // Each code unit comes from a little-endian byte pair; for example, the bytes 0x41 0x00 give
    // u'A'.
    std::u16string text(utf16.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(static_cast<uint8_t>(utf16[2 * i])
                           | (static_cast<uint8_t>(utf16[2 * i + 1]) << 8));
    return text;
}

std::string CodePage::encode(std::u16string_view text) const
{
    std::string utf16;
    utf16.reserve(text.size() * 2);
    for (const char16_t u : text) {
        utf16 += char(u & 0xFF);
        utf16 += char(u >> 8);
    }
    IconvConversion conversion(name_.c_str(), "UTF-16LE");
    // A refused character is one code unit, or two for a surrogate pair.
    return conversion.convert(utf16, "?", [](std::string_view rest) {
        // When the refused position starts a high surrogate that is followed by a low one, all
        // four bytes are skipped, so the pair yields a single "?".
        if (rest.size() >= 4) {
            const char16_t first = char16_t(uint8_t(rest[0]) | (uint8_t(rest[1]) << 8));
            const char16_t second = char16_t(uint8_t(rest[2]) | (uint8_t(rest[3]) << 8));
            if (isHighSurrogate(first) && isLowSurrogate(second))
                return size_t(4);
        }
        return size_t(2);
    });
}

} // namespace nv::core
