// The text helpers a convention is cut with, on UTF-16 code units (the units QString holds), so
// every position rule is the one the Qt side of the interpreter applies: lines, blanks, the last
// blank, pairs, pieces, and replacing with the ASCII patterns the convention uses.
#pragma once
#include "platform/core/utf.h" // isSpace, trimmed, trimBlanks

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::core {

// QString::mid/left over a view: a position past the end gives an empty text, a negative
// length (or one past the end) the rest.
std::u16string_view midOf(std::u16string_view text, long position, long length = -1);
std::u16string_view leftOf(std::u16string_view text, long length);
// Index of the first `find` at or after `from`, -1 when there is none.
long indexOf(std::u16string_view text, std::u16string_view find, long from = 0);
bool contains(std::u16string_view text, char16_t c);

// Drops CR LF pairs (and the blanks they uncover) from the end, then from the start.
std::u16string_view trimCrLf(std::u16string_view text);
// Every `find` replaced left to right ("^p" in either text stands for CR LF). Case-insensitive
// matching folds as QString does for ASCII patterns (the Kelvin sign is a "k").
std::u16string replaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement, bool caseInsensitive = false);
// 1-based position of the last occurrence; 1 - length of find when there is none.
long inStrLast(std::u16string_view find, std::u16string_view text);
// Two entries: [0] the trimmed text up to and including the first blank, [1] the trimmed rest;
// both empty unless that blank is at position 2 or later.
std::vector<std::u16string> splitPair(std::u16string_view text);
// Entry 0 empty, entries 1.. the trimmed pieces between separators.
std::vector<std::u16string> splitBy(std::u16string_view text, std::u16string_view separator);
// Pieces between separators, untrimmed, empty pieces kept (QString::split).
std::vector<std::u16string_view> splitKeepEmpty(std::u16string_view text,
                                                std::u16string_view separator);
// Lower case as QString::toLower gives it for ASCII, Latin-1, Greek, Cyrillic and full-width
// Latin letters, the Kelvin sign and the dotted capital I; other units stay (command words are
// ASCII: the rest only shapes the text of an unknown word).
std::u16string toLower(std::u16string_view text);
bool startsWith(std::u16string_view text, std::u16string_view prefix);

// QString::toDouble in the C locale: the whole text, white space around it allowed, a sign,
// digits with one point, an "e" exponent, "inf" and "nan"; nothing for anything else or for a
// number beyond a double.
std::optional<double> toDouble(std::u16string_view text);
// QString::toInt-like: the whole trimmed text as a decimal integer with an optional sign.
std::optional<long long> toInteger(std::u16string_view text);
// QString::split with empty pieces skipped.
std::vector<std::u16string> splitSkipEmpty(std::u16string_view text, char16_t separator);

// The decimal text of a number, as QString::number writes an integer.
std::u16string numberText(long value);

} // namespace nv::core
