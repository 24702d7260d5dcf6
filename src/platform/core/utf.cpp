/*
 * Converts between UTF-8 bytes and UTF-16 texts, and compares, lowers and trims UTF-16 texts.
 * Decoding goes byte by byte through decodeOne, which accepts only well-formed sequences, and then
 * through appendUtf16. Encoding goes code point by code point through codePointAt and appendUtf8.
 * Bad input never stops a conversion: each bad byte or lone surrogate becomes U+FFFD.
 */
#include "platform/core/utf.h"

#include <cwctype>

namespace nv::core {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point of the well-formed sequence at `at` and its length; length 0 when the bytes there
// are not one (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, size_t> decodeOne(std::string_view bytes, size_t at)
{
    // Lead bytes C0, C1 and F5 and above are refused at once, since they can only start overlong
    // forms or values past U+10FFFF. For example, E2 82 AC builds 2, then 0x82, then 0x20AC, with
    // length 3.
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b0 < 0x80)
        return {b0, 1};
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > bytes.size())
        return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(b))
            return {0, 0};
        c = (c << 6) | (b & 0x3F);
    }
    // least catches overlong forms: E0 80 80 decodes to 0, which is below 0x800. ED A0 80 decodes
    // to 0xD800, which is a surrogate and also refused.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // Example: U+1F600 becomes 0xF600, which splits into the high unit 0xD83D and the low unit
    // 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at `at` and the code units it takes; a lone surrogate stands for itself.
std::pair<char32_t, size_t> codePointAt(std::u16string_view text, size_t at)
{
    const char16_t u = text[at];
    // A pair is joined only when a high surrogate is followed by a low one: D83D DE00 gives
    // 0x1F600 and uses 2 units.
    if (isHighSurrogate(u) && at + 1 < text.size() && isLowSurrogate(text[at + 1]))
        return {0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
    return {u, 1};
}

char16_t lowerAscii(char16_t u) { return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u; }

} // namespace

std::u16string utf8ToUtf16(std::string_view bytes)
{
    std::u16string out;
    // Each byte gives at most one code unit (a four-byte sequence gives two), so the byte count is
    // an upper bound.
    out.reserve(bytes.size());
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    for (size_t at = 0; at < bytes.size();) {
        const auto [c, length] = decodeOne(bytes, at);
        if (length == 0) {
            // One replacement for the first byte; decoding starts again at the next one.
            out += Replacement;
            // For example, E2 82 41 gives two replacements and then 'A', because the retry at 82
            // fails again as a lone continuation byte.
            ++at;
            continue;
        }
        appendUtf16(out, c);
        at += length;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        auto [c, units] = codePointAt(text, at);
        // Only lone surrogates fall in this range here; each is written as the three bytes EF BF
        // BD.
        if (c >= 0xD800 && c <= 0xDFFF)
            c = Replacement;
        appendUtf8(out, c);
        at += units;
    }
    return out;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Pairs of ASCII units skip towlower and its locale. Other units are compared by whole
        // code point, so one side may advance by a surrogate pair while the other advances by one
        // unit.
        if (a[i] < 0x80 && b[j] < 0x80) {
            if (lowerAscii(a[i]) != lowerAscii(b[j]))
                return false;
            ++i;
            ++j;
            continue;
        }
        const auto [ca, na] = codePointAt(a, i);
        const auto [cb, nb] = codePointAt(b, j);
        if (ca != cb && std::towlower(wint_t(ca)) != std::towlower(wint_t(cb)))
            return false;
        i += na;
        j += nb;
    }
    // The texts are equal only when both are used up, so a text is not equal to a longer text it
    // is a prefix of.
    return i == a.size() && j == b.size();
}

std::u16string toLowerAscii(std::u16string_view text)
{
    std::u16string out(text);
    // Only A-Z change, so the length and every position in the text stay the same.
    for (char16_t& u : out)
        u = lowerAscii(u);
    return out;
}

bool isSpace(char16_t c)
{
    // The range tab through carriage return is 0x09..0x0D, which also covers line feed, vertical
    // tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u0085' || c == u'\u00A0'
        || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029'
        || c == u'\u202F' || c == u'\u205F' || c == u'\u3000';
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string_view trimBlanks(std::u16string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    // Example: " \ta " gives "\ta", because the tab is not a blank here.
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.substr(b, e - b);
}

} // namespace nv::core
