// One value of an INI file as it is written ("[Group]" lines, then "key=value"), read without
// Qt: group and key compared with ASCII letter case ignored, the value trimmed of blanks and of
// one pair of surrounding double quotes. Keys before any group line are in group "General".
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace nv::core {

// nullopt when the file cannot be read or holds no such key.
std::optional<std::string> readIniValue(const std::string& nativePath, std::string_view group,
                                        std::string_view key);

} // namespace nv::core
