/*
 * Reads INI values by scanning the file as UTF-8 lines. scanGroup tracks the current group and
 * hands each trimmed key and value of the wanted group to a callback. readIniValue stops the scan
 * at its first matching key, while readIniGroup lets it run to the end and keeps the first value
 * of each key.
 */
#include "platform/core/ini_file.h"

#include "platform/core/utf.h"

#include <fstream>
#include <map>

namespace nv::core {

namespace {

// A value written as one quoted text ("a, b") is that text; quotes elsewhere are kept.
std::u16string_view unquoted(std::u16string_view value)
{
    // "\"a, b\"" gives a, b, whereas "\"a\",\"b\"" has inner quotes and stays as written.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"'
        && value.substr(1, value.size() - 2).find(u'"') == std::u16string_view::npos)
        return value.substr(1, value.size() - 2);
    return value;
}

// Calls `take(key, value)` for every key of the group, in file order, until it returns true.
template <typename Take>
void scanGroup(const std::string& nativePath, std::string_view group, const Take& take)
{
    std::ifstream file(nativePath, std::ios::binary);
    if (!file)
        return;
    const std::u16string wantedGroup = utf8ToUtf16(group);
    // Keys before any group line belong to General.
    std::u16string current = u"General";
    std::string bytes;
    while (std::getline(file, bytes)) {
        const std::u16string text = utf8ToUtf16(bytes);
        const std::u16string_view line = trimmed(text);
        // The group is compared on every line, so a second header with the same name (in any
        // letter case) continues the group.
        if (line.starts_with(u'[') && line.ends_with(u']')) {
            current = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t eq = line.find(u'=');
        // eq > 0 skips lines that start with "=", since they have an empty key; lines with no "="
        // are ignored.
        if (eq != std::u16string_view::npos && eq > 0 && equalsIgnoringCase(current, wantedGroup)
            && take(trimmed(line.substr(0, eq)), unquoted(trimmed(line.substr(eq + 1)))))
            return;
    }
}

} // namespace

std::optional<std::string> readIniValue(const std::string& nativePath, std::string_view group,
                                        std::string_view key)
{
    const std::u16string wantedKey = utf8ToUtf16(key);
    std::optional<std::string> found;
    scanGroup(nativePath, group, [&](std::u16string_view k, std::u16string_view value) {
        // Returning true ends the scan, so a later line with the same key is never seen.
        if (!equalsIgnoringCase(k, wantedKey))
            return false;
        found = utf16ToUtf8(value);
        return true;
    });
    return found;
}

std::map<std::string, std::string> readIniGroup(const std::string& nativePath,
                                                std::string_view group)
{
    std::map<std::string, std::string> values;
    scanGroup(nativePath, group, [&](std::u16string_view k, std::u16string_view value) {
        // try_emplace keeps the first value of a key written twice. The map compares bytes, so
        // keys that differ only in letter case become separate entries.
        values.try_emplace(utf16ToUtf8(k), utf16ToUtf8(value));
        return false;
    });
    return values;
}

} // namespace nv::core
