// The original's conversions, used everywhere numbers meet texts.
//  - Val: lenient reading (leading blanks, sign, digits, one point; "12ab" is 12, "" is 0).
//  - CInt/CLng/CSng/CDbl/CBool: strict conversion of a value (text or number) with the original's
//    run-time errors: type mismatch 13 for text that is not a number, overflow 6 when out of range
//    ("40000" to CInt). Rounding to integers is half to even (2.5 -> 2, 3.5 -> 4).
//  - Str: the plain text form of a number: single precision up to 7 significant digits, double up
//    to 15; "0.5" not ".5"; no trailing zeros; "-1" for -1.
//  - Format with the patterns the program uses: "##0.##" (35 -> "35.", 2.5 -> "2.5"),
//    "00#.##" (5 -> "005."), "###0.##", "#". Format rounds half away from zero.
#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

namespace nv {

double Val(const QString& text);
bool IsNumeric(const QVariant& value); // a number, or text that reads wholly as a number

int16_t CInt(const QVariant& value); // throws RunError 13 / 6
int32_t CLng(const QVariant& value); // throws RunError 13 / 6
float CSng(const QVariant& value);   // throws RunError 13 / 6
double CDbl(const QVariant& value);  // throws RunError 13
bool CBool(const QVariant& value);   // "True"/"False" any case, or a number; else 13
int16_t RoundToInt16(double value);  // half to even; throws 6
int32_t RoundToInt32(double value);  // half to even; throws 6

double Int(double value); // towards minus infinity
double Fix(double value); // towards zero

QString Str(float value);        // plain text form of a single
QString StrDouble(double value); // plain text form of a double
QString Format(double value, const QString& pattern);

// Truncates a single to one decimal without losing a tenth to binary rounding (0.7 stays 0.7).
float TruncateToTenths(float value);

} // namespace nv
