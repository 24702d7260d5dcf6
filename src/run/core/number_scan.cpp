#include "run/core/number_scan.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace nv::core {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits are always written with a point: read them in the C locale whatever locale the
// program was started in. Both readings round correctly, so they give the same number;
// from_chars is the faster, and strtod_l answers what it refuses (a number out of range).
double readDigits(const std::string& digits)
{
    double value = 0;
    const char* end = digits.data() + digits.size();
    if (const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        ec == std::errc() && ptr == end)
        return value;
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(digits.c_str(), nullptr, c);
}

} // namespace

double scanNumber(std::u16string_view text, int& consumed, bool& anyDigit)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    std::string digits;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            digits += '-';
        ++i;
    }
    anyDigit = false;
    bool point = false;
    while (i < n) {
        const char16_t c = text[i];
        if (isDigit(c)) {
            digits += char(c);
            anyDigit = true;
        } else if (c == u'.' && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (anyDigit && i < n
        && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponent += char(text[j]);
            ++j;
        }
        const size_t firstExponentDigit = j;
        while (j < n && isDigit(text[j])) {
            exponent += char(text[j]);
            ++j;
        }
        if (j > firstExponentDigit) {
            digits += exponent;
            i = j;
        }
    }
    consumed = int(i);
    if (!anyDigit)
        return 0;
    return readDigits(digits);
}

double valOf(std::u16string_view text)
{
    int consumed = 0;
    bool anyDigit = false;
    const double d = scanNumber(text, consumed, anyDigit);
    return std::isfinite(d) ? d : 0;
}

} // namespace nv::core
