// Reading a Windows shell-link (.lnk) file's bytes (the published layout): the target from the
// link info (the UTF-16 local base path when the header carries one, else the code-page one),
// the relative path and the working folder. platform/shell_link.h reads links through this.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nv::core {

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
