/*
 * Finds the program folder and the desktop folder from environment variables, /proc/self/exe and
 * the freedesktop user-dirs file. std::filesystem is used for lexical cleaning only, so no link is
 * resolved and no folder has to exist.
 */
#include "platform/core/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace nv::core {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // To the callers here, an unset variable and an empty one look the same.
    return value ? std::string(value) : std::string();
}

// Absolute and cleaned ("." and ".." resolved by name, no doubled "/"), no trailing "/".
std::string cleanAbsolute(const std::string& path)
{
    std::filesystem::path p(path);
    if (p.is_relative()) {
        std::error_code error;
        // When the current folder cannot be read, current_path gives an empty path and the result
        // stays relative.
        p = std::filesystem::current_path(error) / p;
    }
    std::string clean = p.lexically_normal().string();
    // lexically_normal keeps a trailing "/" (for example "/a/b/"), so it is stripped here, but a
    // lone "/" is kept.
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

// $HOME cleaned; "/" when it is not set.
std::string homeFolder()
{
    const std::string home = environment("HOME");
    if (home.empty())
        return "/";
    // Unlike cleanAbsolute, this leaves a relative $HOME relative.
    std::string clean = std::filesystem::path(home).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

std::string executableFolder()
{
    std::error_code unused;
    char buffer[4096];
    // readlink writes no terminating NUL, so the string is built from the count n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::filesystem::current_path(unused).string();
    const std::string exe(buffer, size_t(n));
    const size_t slash = exe.rfind('/');
    // An executable directly under "/" (slash at 0), or a link text with no slash at all, gives
    // "/".
    return slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash);
}

// The XDG_<NAME>_DIR values of the user-dirs file; a later line for a name wins.
std::map<std::string, std::string> userDirs(const std::string& file)
{
    std::map<std::string, std::string> dirs;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines like: XDG_DESKTOP_DIR="$HOME/Desktop" (the name runs to the last "_DIR=").
        if (!line.starts_with("XDG_"))
            continue;
        // With "XDG_DESKTOP_DIR=…", end is 11, so the name is "DESKTOP". end < 4 rejects
        // "XDG_DIR=", where "_DIR=" overlaps the prefix.
        const size_t end = line.rfind("_DIR=");
        if (end == std::string::npos || end < 4)
            continue;
        std::string value = line.substr(end + 5);
        // Only one surrounding pair of quotes is removed, and only when at least one character
        // lies between them.
        if (value.size() > 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        dirs[line.substr(4, end - 4)] = value;
    }
    return dirs;
}

} // namespace

std::string programFolderPath()
{
    const std::string fromEnvironment = environment("NVSCORE_PROGRAM_DIR");
    return cleanAbsolute(fromEnvironment.empty() ? executableFolder() : fromEnvironment);
}

std::string executableFolderPath() { return cleanAbsolute(executableFolder()); }

std::string desktopFolderPath()
{
    std::string configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty())
        configHome = homeFolder() + "/.config";
    // operator[] gives an empty value when the file is missing or has no DESKTOP line.
    std::string value = userDirs(configHome + "/user-dirs.dirs")["DESKTOP"];
    if (value.empty())
        return homeFolder() + "/Desktop";
    // Only a leading "$HOME" is expanded; for example, "$HOME/Desktop" with HOME=/home/u gives
    // /home/u/Desktop.
    if (value.starts_with("$HOME"))
        value = homeFolder() + value.substr(5);
    if (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value;
}

} // namespace nv::core
