// Files and folders with DOS attributes. Attributes live in the extended attribute
// user.DOSATTRIB as the ASCII text "0x<hex>" (the form Samba and Wine both read); Samba's binary
// form is accepted on reading. Read-only is also the write bits; a name starting with "." reads as
// hidden. All paths are path texts (see paths.h). Failures throw RunError (53 file not found,
// 75 path/file access) unless a function says otherwise.
#pragma once
#include "platform/core/entry_state.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace nv {

namespace attr = core::attr; // Normal, ReadOnly, Hidden, System, Directory, Archive

uint32_t getAttributes(const QString& path);                  // throws 53 when missing
void setAttributes(const QString& path, uint32_t attributes); // Directory bit ignored

// Attribute classes of a directory search (which entries an exact-name or pattern search finds).
enum class SearchClass {
    Normal,               // ordinary files (not hidden, not system, not folders)
    Hidden,               // ordinary and hidden files
    HiddenSystem,         // ordinary, hidden and system files
    ReadOnlyHidden,       // ordinary, read-only and hidden files
    Folder,               // folders and ordinary files
    FolderHidden,         // folders, hidden folders and files, ordinary files
    FolderReadOnlyHidden, // the same plus read-only entries
    All                   // any entry
};

// Names (not paths) of the entries of the folder of `pattern` whose name matches the last
// component ("*" and "?" wildcards, letter case ignored) and that the class finds, in name order
// with letter case ignored (the order the original's file system listed a folder in); "." and ".."
// are listed first for folder classes, as the original search did. A missing folder finds nothing.
QStringList findEntries(const QString& pattern, SearchClass cls);
// Whether the exact path exists under the class. Never throws.
bool exists(const QString& path, SearchClass cls);
// Whether an entry of exactly this name exists under the class: "*" and "?" are taken as written,
// as the file functions that then act on the name take them. Never throws.
bool existsAsWritten(const QString& path, SearchClass cls);
bool isFolder(const QString& path);   // never throws
bool fileExists(const QString& path); // any entry that is not a folder; never throws

void copyFile(const QString& source, const QString& target,
              bool overwrite = true); // keeps attributes
void deleteFile(const QString& path);
void renameEntry(const QString& source,
                 const QString& target); // 58 "文件已存在" when the target exists
void createFolder(const QString& path);  // one level; throws 75 when it exists or parent missing
void removeFolder(const QString& path);  // only when empty; throws 75 otherwise
void removeTree(const QString& path);    // folder and everything in it; never throws
qint64 fileLength(const QString& path);

struct FileTimes {
    std::optional<QDateTime> created; // where the file system reports it (statx)
    QDateTime lastAccess;
    QDateTime lastWrite;
};
FileTimes getFileTimes(const QString& path);
// Sets last-access and last-write (utimensat); creation cannot be set on Linux and is skipped.
void setFileTimes(const QString& path, const QDateTime& lastAccess, const QDateTime& lastWrite);

// Moves the entry to the freedesktop trash (the user's data folder is created first); returns the
// absolute trash path or an empty text on failure.
QString moveToTrash(const QString& path);
// Removes the trash entries whose original path lies inside `folder`; nothing else of the user's.
void emptyTrashFrom(const QString& folder);

} // namespace nv
