/*
 * Gives the Windows-operation checks and the grader's argument parsing their UTF-16 text rules:
 * blanks and trimming, splitting that drops empty pieces, ASCII case-blind replacing, and numbers
 * that must fill the whole trimmed text. The two number readers share one path: numberText trims,
 * drops one leading "+" and refuses any non-ASCII unit, then whole hands the ASCII text to
 * std::from_chars, so the C locale applies whatever the process locale is.
 */
#include "operation_grading/core/check_text.h"

#include "platform/core/utf.h"

#include <charconv>

namespace nv::core {

namespace {

// Only A to Z are folded, so letters outside ASCII must match exactly in replaceAllIgnoringCase.
char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The ASCII text of a trimmed number without a leading "+"; empty when it is not ASCII.
std::string numberText(std::u16string_view text)
{
    std::u16string_view t = trimmedView(text);
    if (t.starts_with(u'+'))
        t.remove_prefix(1);
    for (const char16_t c : t)
        if (c >= 128)
            return {};
    return utf16ToUtf8(t);
}

template <typename T> std::optional<T> whole(const std::string& ascii)
{
    T value{};
    const char* end = ascii.data() + ascii.size();
    const auto [at, error] = std::from_chars(ascii.data(), end, value);
    // The at != end test refuses trailing text: "2.5x" parses 2.5 but stops at "x", giving
    // nullopt; an empty text, including the one numberText returns for non-ASCII input, also
    // fails.
    if (ascii.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

} // namespace

bool isBlank16(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

std::u16string_view trimmedView(std::u16string_view text)
{
    while (!text.empty() && isBlank16(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank16(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::u16string> splitSkippingEmpty(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> pieces;
    size_t start = 0;
    // Using <= lets the loop run once more after a trailing separator: "a,,b," gives start 0, 2,
    // 3, 5 and keeps only "a" and "b", because each empty stretch has end == start.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::u16string replaceAllIgnoringCase(std::u16string_view text, std::u16string_view find,
                                      std::u16string_view replacement)
{
    std::u16string out;
    size_t at = 0;
    while (at < text.size()) {
        // An empty find never matches, so each pass still advances one unit instead of replacing
        // at the same place forever.
        bool match = !find.empty() && at + find.size() <= text.size();
        for (size_t k = 0; match && k < find.size(); ++k)
            match = lowerAscii(text[at + k]) == lowerAscii(find[k]);
        if (match) {
            out += replacement;
            at += find.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::optional<double> strictNumber(std::u16string_view text)
{
    return whole<double>(numberText(text));
}

std::optional<long long> strictInteger(std::u16string_view text)
{
    return whole<long long>(numberText(text));
}

} // namespace nv::core
