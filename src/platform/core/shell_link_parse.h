// Reading a Windows shell-link (.lnk) file's bytes (the published layout): the target from the
// link info (the UTF-16 local base path when the header carries one, else the code-page one),
// the relative path and the working folder. platform/shell_link.h reads links through this.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nv::core {

// The parts of the layout that the writer (platform/shell_link.cpp) and the reader share.
namespace shell_link {
constexpr uint32_t HasLinkTargetIDList = 0x01;
constexpr uint32_t HasLinkInfo = 0x02;
constexpr uint32_t HasName = 0x04;
constexpr uint32_t HasRelativePath = 0x08;
constexpr uint32_t HasWorkingDir = 0x10;
constexpr uint32_t IsUnicode = 0x80;
constexpr uint32_t HeaderSize = 0x4C;
constexpr uint32_t LinkInfoHeaderSize = 0x24;
constexpr uint32_t VolumeIdAndLocalBasePath = 0x01;
constexpr std::string_view LinkClsid{
    "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16};
} // namespace shell_link

struct ShellLinkText {
    std::u16string target;
    std::u16string workingFolder;
    std::u16string relativePath;
};

using CodePageDecoder = std::function<std::u16string(std::string_view)>;

// Nothing when the bytes are not a shell link or are cut short.
std::optional<ShellLinkText> parseShellLinkBytes(std::string_view bytes,
                                                 const CodePageDecoder& decodeCodePage);

} // namespace nv::core
