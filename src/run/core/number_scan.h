// The lenient number reading of the system's conversions, without Qt: run/convert.h builds Val
// and the strict conversions on it, and the Qt-free grader programs use it directly.
#pragma once
#include <cstdint>
#include <string_view>

namespace nv::core {

// Reads the longest number at the start of `text` after leading blanks (space and tab): sign,
// digits, one point, an optional exponent ("e" or "d"). `consumed` says how far the number reached;
// `anyDigit` whether there was a digit at all (0 is returned when not). "12ab" is 12 with consumed
// 2; " -1.5e2x" is -150.
double scanNumber(std::u16string_view text, int& consumed, bool& anyDigit);
// Val: the number scanNumber reads, 0 when it is not finite.
double valOf(std::u16string_view text);

} // namespace nv::core
