/*
 * Turns a Windows-style path text (drive letter, either separator, names in any letter case) into
 * a native POSIX path. walkNativePath picks a start (drive root, "/" or the current folder),
 * splits the rest into names, and matches each name's letter case against what exists through
 * PathWalkFileSystem. PosixPathWalk implements that interface on the real file system, mapping
 * drive letters through its table. Names after the first component that cannot be found are kept
 * as written.
 */
#include "platform/core/path_walk.h"

#include "platform/core/utf.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace nv::core {

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Empty parts from doubled, leading or trailing separators are dropped; for example, "a\\\\b/"
// gives a and b.
std::vector<std::u16string_view> components(std::u16string_view text)
{
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isSeparator(text[i])) {
            if (i > start)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// No second "/" is added when folder already ends with one, such as "/".
std::u16string joinNative(const std::u16string& folder, std::u16string_view name)
{
    std::u16string joined = folder;
    if (joined.empty() || joined.back() != u'/')
        joined += u'/';
    joined += name;
    return joined;
}

// An empty folder stands for the root.
std::string openable(const std::u16string& folder)
{
    return folder.empty() ? std::string("/") : utf16ToUtf8(folder);
}

} // namespace

std::u16string walkNativePath(std::u16string_view pathText, const PathWalkFileSystem& fs)
{
    std::u16string_view rest = pathText;
    std::u16string result;
    // "c:" is upper-cased to 'C', and its drive root replaces the letter and colon; the rest
    // ("\\x\\y", or "x" in "C:x") is walked beneath that root.
    if (rest.size() >= 2 && rest[1] == u':' && isAsciiLetter(rest[0])) {
        const char16_t letter = rest[0] >= u'a' ? char16_t(rest[0] - (u'a' - u'A')) : rest[0];
        result = fs.driveRoot(letter);
        rest.remove_prefix(2);
    } else if (!rest.empty() && isSeparator(rest[0])) {
        result.assign(1, u'/'); // (not = u"/": GCC 12 warns of overlapping copies there)
    } else {
        result = fs.currentFolder();
    }

    const std::vector<std::u16string_view> parts = components(rest);
    // A path that is there as written is its own native path: every folder on the way is there
    // too, so the walk would keep each name as written. One look instead of one per folder.
    if (std::none_of(parts.begin(), parts.end(),
                     [](std::u16string_view part) { return part == u"." || part == u".."; })) {
        // For example, an existing "/home/u/Doc" is returned after a single lookup, with no folder
        // scans.
        std::u16string written = result;
        for (const std::u16string_view part : parts)
            written = joinNative(written, part);
        if (fs.entryExists(written))
            return written;
    }

    // Once a component is missing nothing below it can exist, so no more folder scans.
    bool searching = true;
    for (const std::u16string_view part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // ".." drops the last component by name without following links: "/a/b" becomes "/a",
            // and "/a" becomes "/".
            const size_t slash = result.rfind(u'/');
            result = slash == std::u16string::npos || slash == 0 ? std::u16string(u"/")
                                                                 : result.substr(0, slash);
            // ".." is taken by name: a missing folder before it does not stop the search of the
            // names after it.
            searching = fs.entryExists(result);
            continue;
        }
        std::u16string exact = joinNative(result, part);
        // The exact name is tried first, so a name that exists as written is never replaced by a
        // case variant.
        if (searching && !fs.entryExists(exact)) {
            if (const auto found = fs.findIgnoringCase(result, std::u16string(part))) {
                result = joinNative(result, *found);
                continue;
            }
            // When neither the exact name nor a case variant exists, the name is kept as written
            // and no later component is searched.
            searching = false;
        }
        result = std::move(exact);
    }
    return result;
}

PosixPathWalk::PosixPathWalk(std::map<char16_t, std::u16string> drives) : drives_(std::move(drives))
{}

std::u16string PosixPathWalk::driveRoot(char16_t upperLetter) const
{
    const auto it = drives_.find(upperLetter);
    const std::u16string setting = it == drives_.end() ? std::u16string() : it->second;
    // An unset or empty setting gives "/", and a relative one is put under "/"; for example,
    // "mnt/c/" gives "/mnt/c".
    std::string root = std::filesystem::path(utf16ToUtf8(setting)).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.empty() || root.front() != '/')
        root.insert(root.begin(), '/');
    return utf8ToUtf16(root);
}

bool PosixPathWalk::entryExists(const std::u16string& nativePath) const
{
    struct stat st;
    // lstat makes a link count as itself, including a dangling one.
    return ::lstat(utf16ToUtf8(nativePath).c_str(), &st) == 0;
}

std::optional<std::u16string> PosixPathWalk::findIgnoringCase(const std::u16string& folder,
                                                              const std::u16string& name) const
{
    DIR* dir = ::opendir(openable(folder).c_str());
    if (!dir)
        return std::nullopt;
    // Plain ASCII names (nearly all of them) are compared on the raw bytes without decoding.
    bool ascii = true;
    for (const char16_t c : name)
        ascii = ascii && c < 0x80;
    const std::string wantedBytes = ascii ? utf16ToUtf8(name) : std::string();
    std::optional<std::u16string> best;
    while (dirent* e = ::readdir(dir)) {
        // strcasecmp folds ASCII case only. A non-ASCII name is compared after decoding, through
        // equalsIgnoringCase.
        if (ascii && ::strcasecmp(e->d_name, wantedBytes.c_str()) != 0)
            continue;
        std::u16string entry = utf8ToUtf16(e->d_name);
        if (!ascii && !equalsIgnoringCase(entry, name))
            continue;
        // When several entries match, the smallest in code-unit order wins, so the result does not
        // depend on readdir order; for example, "README" beats "Readme" because 'E' < 'e'.
        if (!best || entry < *best)
            best = std::move(entry);
    }
    ::closedir(dir);
    return best;
}

std::u16string PosixPathWalk::currentFolder() const
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // A failure gives the empty text, which joinNative and openable treat as the root.
    return error ? std::u16string() : utf8ToUtf16(current.string());
}

} // namespace nv::core
