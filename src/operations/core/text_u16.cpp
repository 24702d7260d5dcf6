#include "operations/core/text_u16.h"

#include "platform/core/utf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale.h>
#include <string>

namespace nv::core {

namespace {

// Compares text with a pattern taken to be lower-case ASCII. Only A to Z in text are folded, by
// adding 32, so an upper-case letter in lowerAscii can never match. Unequal sizes fail before any
// unit is compared.
bool equalsNoCase(std::string_view text, std::string_view lowerAscii)
{
    return text.size() == lowerAscii.size()
        && std::equal(text.begin(), text.end(), lowerAscii.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a + 32) : a) == b;
           });
}

} // namespace

namespace {

// The two-unit pair that trimCrLf strips and that "^p" stands for in replaceAll.
const std::u16string_view CrLf = u"\r\n";

// Case folding for matching against ASCII patterns: the only units that fold onto ASCII letters
// besides the letters themselves are the Kelvin sign (k) and the long s (s).
char16_t foldForAscii(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c == u'\u212A')
        return u'k';
    if (c == u'\u017F')
        return u's';
    return c;
}

// Naive scan: at each start from `from`, while the pattern still fits, both sides are folded unit
// by unit, and -1 comes back when no start matches. from is not clamped here; replaceAll, its
// caller in this file, passes 0 or a later position. An empty find matches at `from` at once,
// which is why replaceAll returns early on an empty pattern. Example: text "PARK" and find "k" try
// starts 0 to 3 and match at 3.
long indexOfNoCase(std::u16string_view text, std::u16string_view find, long from)
{
    const long n = long(text.size());
    const long m = long(find.size());
    for (long at = from; at + m <= n; ++at) {
        long k = 0;
        while (k < m && foldForAscii(text[size_t(at + k)]) == foldForAscii(find[size_t(k)]))
            ++k;
        if (k == m)
            return at;
    }
    return -1;
}

// Lowers one unit by a fixed offset. +32 covers ASCII, the Latin-1 capitals except the
// multiplication sign U+00D7, the Greek capitals except the unassigned U+03A2, Cyrillic U+0410 to
// U+042F and full-width Latin. The Cyrillic U+0400 to U+040F move by +80 to U+0450 to U+045F.
// Example: U+0391 becomes U+03B1.
char16_t lowerOf(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7')
        || (c >= u'\u0391' && c <= u'\u03AB' && c != u'\u03A2')
        || (c >= u'\u0410' && c <= u'\u042F') || (c >= u'\uFF21' && c <= u'\uFF3A'))
        return char16_t(c + 32);
    if (c >= u'\u0400' && c <= u'\u040F')
        return char16_t(c + 80);
    if (c == u'\u212A')
        return u'k';
    return c;
}

} // namespace

std::u16string_view midOf(std::u16string_view text, long position, long length)
{
    const long size = long(text.size());
    if (position > size)
        return {};
    // A negative position shifts the window so that only its part from 0 counts. Example with size
    // 10 and position -3: length 5 gives 2 units from 0, length 3 ends at 0 and gives an empty
    // view, and length 13 or more reaches the end and gives the whole text.
    if (position < 0) {
        if (length < 0 || length + position >= size)
            return text;
        if (length + position <= 0)
            return {};
        length += position;
        position = 0;
    } else if (length < 0 || length > size - position) {
        // A window running past the end is clipped. Example: size 10, position 7, length 5 gives
        // the 3 units from 7; position 10 gives an empty view.
        length = size - position;
    }
    return text.substr(size_t(position), size_t(length));
}

std::u16string_view leftOf(std::u16string_view text, long length)
{
    // A negative length, or one at least the size, returns the whole view; a length of 0 gives an
    // empty view.
    return length < 0 || size_t(length) >= text.size() ? text : text.substr(0, size_t(length));
}

long indexOf(std::u16string_view text, std::u16string_view find, long from)
{
    // A negative from counts back from the end and stops at 0: with size 10, from -3 starts at 7
    // and from -20 starts at 0. A from equal to the size still searches, so an empty find is found
    // there.
    if (from < 0)
        from = std::max(0L, from + long(text.size()));
    if (from > long(text.size()))
        return -1;
    const size_t at = text.find(find, size_t(from));
    return at == std::u16string_view::npos ? -1 : long(at);
}

bool contains(std::u16string_view text, char16_t c)
{
    return text.find(c) != std::u16string_view::npos;
}

std::u16string_view trimCrLf(std::u16string_view text)
{
    std::u16string_view t = text;
    // Each cut is followed by trimBlanks before the next test, so a further pair hidden behind
    // blanks is still reached. The end is emptied of pairs before the start is.
    while (t.ends_with(CrLf))
        t = trimBlanks(t.substr(0, t.size() - 2));
    while (t.starts_with(CrLf))
        t = trimBlanks(t.substr(2));
    return t;
}

std::u16string replaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement, bool caseInsensitive)
{
    // The literal "^p" in either find or replacement is taken as CR LF; any other text is used as
    // it stands.
    const std::u16string_view f = find == u"^p" ? CrLf : find;
    const std::u16string_view r = replacement == u"^p" ? CrLf : replacement;
    std::u16string out(text);
    // Without this return, an empty pattern would be found at the same position again and again.
    if (f.empty())
        return out;
    long from = 0;
    for (;;) {
        const long q = caseInsensitive ? indexOfNoCase(out, f, from) : indexOf(out, f, from);
        if (q < 0)
            return out;
        out.replace(size_t(q), f.size(), r);
        // The search resumes after the inserted text, so a replacement that contains the pattern
        // is not replaced again. Example: "a" to "aa" on "aa" gives "aaaa".
        from = q + long(r.size());
    }
}

long inStrLast(std::u16string_view find, std::u16string_view text)
{
    // The result is 1-based. Each later search starts one unit after the last match, so
    // overlapping matches count. Example: "aa" in "aaa" is found at 0 and then at 1, giving 2.
    // With no match the result is 1 minus the length of find, and an empty find gives 1.
    long last = 1 - long(find.size());
    if (find.empty())
        return last;
    long at = indexOf(text, find);
    while (at >= 0) {
        last = at + 1;
        at = indexOf(text, find, at + 1);
    }
    return last;
}

std::vector<std::u16string> splitPair(std::u16string_view text)
{
    const long blank = indexOf(text, u" ");
    // A result below 1 covers both no blank and a blank at index 0. Example: in "ab cd" the blank
    // is at 2, so entry 0 is trimmed from "ab " (blank + 1 units) and entry 1 from "cd".
    if (blank < 1)
        return {std::u16string(), std::u16string()};
    return {std::u16string(trimBlanks(leftOf(text, blank + 1))),
            std::u16string(trimBlanks(midOf(text, blank + 1)))};
}

std::vector<std::u16string> splitBy(std::u16string_view text, std::u16string_view separator)
{
    // The empty entry 0 makes the pieces number from 1. An empty separator yields just the whole
    // trimmed text. Example: "a,b," with "," gives "", "a", "b" and a final empty piece.
    std::vector<std::u16string> list{std::u16string()};
    long p = 0;
    for (;;) {
        const long q = separator.empty() ? -1 : indexOf(text, separator, p);
        if (q < 0) {
            list.emplace_back(trimBlanks(midOf(text, p)));
            return list;
        }
        list.emplace_back(trimBlanks(midOf(text, p, q - p)));
        p = q + long(separator.size());
    }
}

std::vector<std::u16string_view> splitKeepEmpty(std::u16string_view text,
                                                std::u16string_view separator)
{
    // The pieces are views into text, so text must outlive the result. Example: "a,,b" with ","
    // gives "a", "", "b"; an empty text gives one empty piece.
    std::vector<std::u16string_view> pieces;
    size_t p = 0;
    for (;;) {
        const size_t q = separator.empty() ? std::u16string_view::npos : text.find(separator, p);
        if (q == std::u16string_view::npos) {
            pieces.push_back(text.substr(p));
            return pieces;
        }
        pieces.push_back(text.substr(p, q - p));
        p = q + separator.size();
    }
}

std::u16string toLower(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\u0130')
            out += u"i\u0307"; // the one letter whose lower case is two units
        else
            out += lowerOf(c);
    }
    return out;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.starts_with(prefix);
}

std::u16string numberText(long value)
{
    // std::to_string produces only ASCII digits and '-', so widening each char to a code unit is
    // exact.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<double> toDouble(std::u16string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    // Surrounding isSpace units are dropped first. Any remaining unit above 0x7F rejects the text,
    // so the checks below see plain ASCII.
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    std::string ascii;
    for (size_t i = b; i < e; ++i) {
        if (text[i] > 0x7F)
            return std::nullopt;
        ascii += char(text[i]);
    }
    std::string_view s = ascii;
    const bool signed_ = !s.empty() && (s[0] == '+' || s[0] == '-');
    // "nan" is accepted in any case but only without a sign; "inf" accepts an optional sign.
    if (equalsNoCase(s, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (equalsNoCase(s.substr(signed_ ? 1 : 0), "inf"))
        return s[0] == '-' ? -std::numeric_limits<double>::infinity()
                           : std::numeric_limits<double>::infinity();
    // Hand check of the number's shape: digits, an optional point, then more digits, with at least
    // one digit on either side. So "5." and ".5" pass and "." fails. nonZero records whether any
    // digit other than 0 was seen.
    size_t i = signed_ ? 1 : 0;
    bool digit = false;
    bool nonZero = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        digit = true;
        nonZero = nonZero || s[i] != '0';
        ++i;
    }
    if (i < s.size() && s[i] == '.')
        ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        digit = true;
        nonZero = nonZero || s[i] != '0';
        ++i;
    }
    if (!digit)
        return std::nullopt;
    // An exponent marker needs at least one digit after its optional sign, so "1e" and "1e+" are
    // rejected.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t first = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == first)
            return std::nullopt;
    }
    // Leftover characters reject the whole text, as in "0x1" or "1,5".
    if (i != s.size())
        return std::nullopt;
    // The C locale is created once and reused, so the point is the decimal separator whatever the
    // process locale is.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const double d = strtod_l(ascii.c_str(), nullptr, c);
    // Overflow to infinity and underflow to 0 from non-zero digits are both rejected. Example:
    // "1e999" and "1e-999" give nothing, while "0e5" gives 0.
    if (!std::isfinite(d) || (d == 0 && nonZero))
        return std::nullopt;
    return d;
}

std::optional<long long> toInteger(std::u16string_view text)
{
    const std::u16string_view t = trimmed(text);
    // An empty text or a lone sign gives nothing. value is built non-negative, and the sign is
    // applied at the end.
    size_t i = !t.empty() && (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        // The bound keeps value * 10 + 9 within long long before the multiply. It is tested for
        // every digit, whatever that digit is.
        if (t[i] < u'0' || t[i] > u'9' || value > (std::numeric_limits<long long>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (t[i] - u'0');
    }
    return t[0] == u'-' ? -value : value;
}

std::vector<std::u16string> splitSkipEmpty(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> pieces;
    size_t start = 0;
    // start may equal the size so that the last piece is reached; std::min turns the npos past the
    // last separator into the end. Empty pieces are dropped. Example: "/a//b/" with '/' gives "a"
    // and "b".
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace nv::core
