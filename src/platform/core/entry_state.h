// What the program reads of one file-system entry without Qt: whether it is there, its DOS
// attributes (user.DOSATTRIB, see dos_attrib below), its length and its times. Paths here are
// native paths (UTF-8 bytes); the Qt platform layer (file_system.h) goes through these.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace nv::core {

namespace attr {
constexpr uint32_t Normal = 0x00;
constexpr uint32_t ReadOnly = 0x01;
constexpr uint32_t Hidden = 0x02;
constexpr uint32_t System = 0x04;
constexpr uint32_t Directory = 0x10;
constexpr uint32_t Archive = 0x20;
} // namespace attr

// The attributes a stored user.DOSATTRIB value carries: the ASCII text "0x<hex>", or Samba's
// binary record (a NUL-terminated hex text, then a 16-bit version and level and, for versions
// 2 to 5, the attributes after 32-bit valid flags); nullopt when it is in neither form.
std::optional<uint32_t> parseDosAttrib(std::string_view stored);
// "0x" and the value in lower-case hex, without a terminating NUL.
std::string formatDosAttrib(uint32_t attributes);
// The raw user.DOSATTRIB value of the entry; nullopt when it has none.
std::optional<std::string> storedDosAttrib(const std::string& nativePath);

// stat, or for a dangling link lstat: a dangling link still counts as an entry of its own.
bool statEntry(const std::string& nativePath, struct stat& st);
// The entry's attributes as the program reads them: the stored value (Normal when none) without
// its folder bit, the folder bit from the entry, read-only for a file without the owner's write
// bit, hidden for a name starting with "." (not "." or "..").
uint32_t entryAttributes(const std::string& nativePath, const struct stat& st);

struct EntryTimes {
    std::optional<int64_t> createdMs; // milliseconds since the epoch, where the file system says
    int64_t lastAccessMs = 0;
    int64_t lastWriteMs = 0;
};
// The entry's times (following links); nullopt with errno set when it cannot be read.
std::optional<EntryTimes> readEntryTimes(const std::string& nativePath);

} // namespace nv::core
