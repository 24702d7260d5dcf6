// The one way a path text of the system ("folder\name", "C:\x", "#\A\B" after substitution)
// becomes a native Linux path. nativePath (platform/paths.h) runs it over the program's settings
// and kept folder listings; the Qt-free grader programs run it over PosixPathWalk.
//
// Rules: "\" and "/" both separate; "X:" (an ASCII letter and a colon) starts at the drive's
// root; a leading separator starts at "/"; anything else at the current folder. "." is skipped;
// ".." goes up by name (a missing folder before it does not stop the search below it). Each
// component that exists as given is taken as given; otherwise an entry of the folder with the same
// name, letter case ignored, is taken; once a component is missing nothing below it is searched
// and the rest keeps the case given. Example: with /srv/ks/Doc existing, "C:\srv\KS\doc\new.txt"
// (drive C at "/") is "/srv/ks/Doc/new.txt".
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nv::core {

// What the walk asks of the file system. Paths are native paths as UTF-16 texts.
class PathWalkFileSystem {
public:
    virtual ~PathWalkFileSystem() = default;
    // The native root of drive `upperLetter` ('A'..'Z'): absolute, cleaned, no trailing "/"
    // except for "/" itself.
    virtual std::u16string driveRoot(char16_t upperLetter) const = 0;
    // Whether an entry (a dangling link included) exists at the native path.
    virtual bool entryExists(const std::u16string& nativePath) const = 0;
    // The name under which `name` exists in `folder` with letter case ignored; when several
    // names differ only in case, the smallest, so the choice is stable.
    virtual std::optional<std::u16string> findIgnoringCase(const std::u16string& folder,
                                                           const std::u16string& name) const = 0;
    virtual std::u16string currentFolder() const = 0;
};

// Never fails: a text that names nothing still gives the path it would name.
std::u16string walkNativePath(std::u16string_view pathText, const PathWalkFileSystem& fs);

// The file system as it is, without kept listings. `drives` maps 'A'..'Z' to the setting values
// Drives/X as written (empty or missing: "/"); they are cleaned as nativePath cleans them.
class PosixPathWalk : public PathWalkFileSystem {
public:
    explicit PosixPathWalk(std::map<char16_t, std::u16string> drives = {});
    std::u16string driveRoot(char16_t upperLetter) const override;
    bool entryExists(const std::u16string& nativePath) const override;
    std::optional<std::u16string> findIgnoringCase(const std::u16string& folder,
                                                   const std::u16string& name) const override;
    std::u16string currentFolder() const override;

private:
    std::map<char16_t, std::u16string> drives_;
};

} // namespace nv::core
