// The few text rules of the Windows-operation checks and the grader's argument text, on UTF-16
// texts: trimming as the program trims (every Unicode blank, the ideographic space included),
// splitting, letter-case-blind replacing, and strict numbers.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::core {

bool isBlank16(char16_t c);
std::u16string_view trimmedView(std::u16string_view text);
// The pieces between `separator`s, empty pieces dropped.
std::vector<std::u16string> splitSkippingEmpty(std::u16string_view text, char16_t separator);
// Every occurrence of the ASCII text `find` replaced, ASCII letter case ignored.
std::u16string replaceAllIgnoringCase(std::u16string_view text, std::u16string_view find,
                                      std::u16string_view replacement);
// The whole trimmed text as a number in the C locale ("2.5", "+3", "1e3"); nothing otherwise.
std::optional<double> strictNumber(std::u16string_view text);
std::optional<long long> strictInteger(std::u16string_view text);

} // namespace nv::core
