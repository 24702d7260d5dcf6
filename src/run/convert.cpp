#include "run/convert.h"
#include "platform/run_error.h"
#include "platform/u16_text.h"
#include "run/core/number_scan.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace nv {

namespace {

constexpr int InvalidUseOfNull = 94;

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Strict reading of a whole text as a number (blanks around it allowed).
bool parseStrict(const QString& text, double& value)
{
    int consumed = 0;
    bool anyDigit = false;
    value = core::scanNumber(u16View(text), consumed, anyDigit);
    if (!anyDigit)
        return false;
    for (int i = consumed; i < text.size(); ++i)
        if (!isBlank(text[i]))
            return false;
    return std::isfinite(value);
}

bool isTextVariant(const QVariant& v)
{
    const int id = v.typeId();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A value as a double, coerced the way every strict conversion of the program reads a value.
double numberOf(const QVariant& value)
{
    if (!value.isValid() || (value.isNull() && !isTextVariant(value)))
        throw RunError(InvalidUseOfNull, QStringLiteral("无效使用 Null"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isTextVariant(value)) {
        double d = 0;
        if (!parseStrict(value.toString(), d))
            throw RunError(err::TypeMismatch);
        return d;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        throw RunError(err::TypeMismatch);
    return d;
}

// Decimal digits of |value| with 15 significant digits, as the number formatting sees a
// double: digits without point, and the position of the point (digits before it). The texts stay
// short enough for std::string to keep them without an allocation.
struct Decimal {
    std::string digits; // no leading zeros unless the value is 0
    int pointPos = 0;   // number of digits before the point (may be <= 0 or > size)
};

Decimal decimalOf(double value)
{
    char buf[64];
    // A whole number below 10^15 has all its digits among the 15 significant ones: its integer
    // digits are the scientific form's, without the cost of that form (most scores are whole).
    if (const double magnitude = std::fabs(value);
        magnitude < 1e15 && magnitude == std::trunc(magnitude)) {
        const char* end =
            std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude)).ptr;
        Decimal d;
        d.pointPos = int(end - buf);
        while (end - buf > 1 && end[-1] == '0')
            --end;
        d.digits.assign(buf, size_t(end - buf));
        return d;
    }
    // As printf's "%.14e": d.dddddddddddddde[+-]xx
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14)
            .ptr;
    const std::string_view s(buf, size_t(end - buf));
    const size_t e = s.find('e');
    Decimal d;
    d.digits.assign(1, s[0]);
    if (e == std::string_view::npos) { // inf or nan: its letters stand for the digits
        d.digits.append(s.substr(std::min<size_t>(2, s.size())));
        d.pointPos = 1;
    } else {
        d.digits.append(s.substr(2, e - 2));
        int exponent = 0;
        const char* from = s.data() + e + 1;
        if (*from == '+')
            ++from;
        std::from_chars(from, s.data() + s.size(), exponent);
        d.pointPos = exponent + 1;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits == "0")
        d.pointPos = 1;
    return d;
}

// Rounds |value| half away from zero to `decimals` places, working on the decimal digits.
// Returns integer part digits and fraction digits (exactly `decimals` long).
void roundDecimal(double value, int decimals, std::string& intPart, std::string& fracPart)
{
    const Decimal d = decimalOf(value);
    const int size = int(d.digits.size());
    // A digit string covering integer part and `decimals` fraction digits.
    std::string all;
    int intLen = std::max(d.pointPos, 0);
    all.reserve(size_t(intLen + decimals + 2));
    for (int i = 0; i < intLen; ++i)
        all += i < size ? d.digits[size_t(i)] : '0';
    // fraction digits (one extra for rounding)
    for (int k = 0; k <= decimals; ++k) {
        const int idx = d.pointPos + k; // index into digits
        all += (idx >= 0 && idx < size) ? d.digits[size_t(idx)] : '0';
    }
    const bool roundUp = all.back() >= '5';
    all.pop_back();
    if (roundUp) {
        int i = int(all.size()) - 1;
        while (i >= 0 && all[size_t(i)] == '9') {
            all[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            all[size_t(i)] = char(all[size_t(i)] + 1);
        } else {
            all.insert(all.begin(), '1');
            ++intLen;
        }
    }
    const size_t lead = std::min(all.find_first_not_of('0'), size_t(intLen));
    intPart.assign(all, lead, size_t(intLen) - lead);
    fracPart.assign(all, size_t(intLen));
}

// Plain text of a number with `precision` significant digits, in the program's form:
// "0.5", "35", "-1", "1E+07", "1E-05".
QString plainText(double value, int precision)
{
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    char buf[64];
    // A whole number of at most `precision` digits is "%g"'s integer digits, sign and all (most
    // scores are whole).
    if (std::fabs(value) < std::pow(10.0, precision) && value == std::trunc(value)) {
        const char* end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr;
        return QString::fromLatin1(buf, end - buf);
    }
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1); // "+07", "-05", "+100"
        const QChar sign = exponent[0];
        exponent = exponent.mid(1);
        while (exponent.size() > 2 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        s = mantissa + u'E' + sign + exponent;
    }
    return s;
}

} // namespace

double Val(const QString& text) { return core::valOf(u16View(text)); }

bool IsNumeric(const QVariant& value)
{
    if (!value.isValid())
        return false;
    if (isTextVariant(value)) {
        double d = 0;
        return parseStrict(value.toString(), d);
    }
    if (value.typeId() == QMetaType::Bool)
        return true;
    bool ok = false;
    value.toDouble(&ok);
    return ok;
}

int16_t RoundToInt16(double value)
{
    const double r = std::nearbyint(value); // the default rounding mode is half to even
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RunError(err::Overflow);
    return int16_t(r);
}

int32_t RoundToInt32(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw RunError(err::Overflow);
    return int32_t(r);
}

int16_t CInt(const QVariant& value) { return RoundToInt16(numberOf(value)); }
int32_t CLng(const QVariant& value) { return RoundToInt32(numberOf(value)); }

float CSng(const QVariant& value)
{
    const double d = numberOf(value);
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw RunError(err::Overflow);
    return float(d);
}

double CDbl(const QVariant& value) { return numberOf(value); }

bool CBool(const QVariant& value)
{
    if (isTextVariant(value)) {
        const QString t = value.toString().trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return numberOf(value) != 0;
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

QString Str(float value) { return plainText(double(value), 7); }
QString StrDouble(double value) { return plainText(value, 15); }

QString Format(double value, const QString& pattern)
{
    // Digit placeholders: "0" always shows a digit, "#" only a significant one. The integer part
    // shows at least as many digits as there are placeholders from the first "0" to the point;
    // the fraction at least up to its last "0" and at most as many as it has placeholders.
    const int point = int(pattern.indexOf(u'.'));
    const QStringView whole(pattern);
    const QStringView intPattern = point >= 0 ? whole.left(point) : whole;
    const QStringView fracPattern = point >= 0 ? whole.mid(point + 1) : QStringView();
    const int firstZero = int(intPattern.indexOf(u'0'));
    const int minInt = firstZero >= 0 ? int(intPattern.size()) - firstZero : 0;
    const int maxFrac = int(fracPattern.size());
    const int minFrac = int(fracPattern.lastIndexOf(u'0')) + 1;

    std::string intPart, fracPart;
    roundDecimal(value, maxFrac, intPart, fracPart);
    while (int(fracPart.size()) > minFrac && fracPart.back() == '0')
        fracPart.pop_back();
    if (int(intPart.size()) < minInt)
        intPart.insert(0, size_t(minInt) - intPart.size(), '0');

    const bool zero = intPart.find_first_not_of('0') == std::string::npos
        && fracPart.find_first_not_of('0') == std::string::npos;
    QString out;
    out.reserve(qsizetype(intPart.size() + fracPart.size() + 2));
    if (value < 0 && !zero)
        out += u'-';
    out += QLatin1StringView(intPart.data(), qsizetype(intPart.size()));
    if (point >= 0) {
        out += u'.';
        out += QLatin1StringView(fracPart.data(), qsizetype(fracPart.size()));
    }
    return out;
}

float TruncateToTenths(float value)
{
    // The shortest decimal text of the single is the number the user saw; cut it there.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QByteArray text(buf, int(res.ptr - buf));
    const int point = text.indexOf('.');
    if (point >= 0 && text.size() > point + 2)
        text.truncate(point + 2);
    float out = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), out);
    if (out == 0)
        out = 0; // no negative zero
    return out;
}

} // namespace nv
