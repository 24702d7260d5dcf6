// One value of an INI file as it is written ("[Group]" lines, then "key=value"), read without
// Qt: group and key compared with letter case ignored (equalsIgnoringCase), the value trimmed of
// blanks (as QString::trimmed) and, when it is one quoted text, of its quotes; a value with other
// quotes ("a","b") stays as written. Keys before any group line are in group "General"; the first
// line with the key counts. The program reads values QSettings splits at commas through this.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nv::core {

// nullopt when the file cannot be read or holds no such key.
std::optional<std::string> readIniValue(const std::string& nativePath, std::string_view group,
                                        std::string_view key);
// Every key of the group (as written) with its value; the first line of a key counts. Empty when
// the file cannot be read or has no such group.
std::map<std::string, std::string> readIniGroup(const std::string& nativePath,
                                                std::string_view group);

} // namespace nv::core
