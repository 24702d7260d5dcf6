// UTF-8 and UTF-16 for the Qt-free core: file names on this system are UTF-8 bytes, texts of the
// system are UTF-16 (the same code units QString holds, so positions in a text mean the same).
#pragma once
#include <string>
#include <string_view>

namespace nv::core {

// Invalid or cut-short sequences become U+FFFD, one per byte, and a leading byte-order mark is
// dropped, as QString::fromUtf8 reads them.
std::u16string utf8ToUtf16(std::string_view bytes);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// Letter case ignored: ASCII always; other letters by the C library's towlower, which knows
// them once the program runs in a UTF-8 LC_CTYPE locale (the grader programs set "C.UTF-8").
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);
std::u16string toLowerAscii(std::u16string_view text);

// QChar::isSpace: the blanks QString::trimmed drops (ASCII white space, the Unicode spaces and
// line separators, the ideographic space U+3000 among them).
bool isSpace(char16_t c);
// QString::trimmed.
std::u16string_view trimmed(std::u16string_view text);
// Trims blanks (spaces only; tabs and line ends stay) from both ends, as the Windows-operation
// component and the conversions trim a field.
std::u16string_view trimBlanks(std::u16string_view text);

} // namespace nv::core
