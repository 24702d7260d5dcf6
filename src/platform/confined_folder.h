// Writes, copies, deletions and attribute changes beneath a folder that others fill (the student
// folder). Every component below the folder is resolved without following a link (openat2 with
// RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it, else O_NOFOLLOW component by
// component), so a link planted anywhere on the way is refused with RunError 75 naming the path,
// never followed. The folder itself is the caller's choice and may be reached through links.
// A path text that does not lie beneath the folder is not the folder's: it goes to the plain
// file functions of file_system.h and text_file.h.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

class ConfinedFolder {
public:
    // How the components are resolved; Automatic takes openat2 where the kernel has it.
    enum class Resolve { Automatic, ComponentByComponent };

    explicit ConfinedFolder(const QString& folderText, Resolve resolve = Resolve::Automatic);

    // Whether the path text lies beneath the folder (and is therefore confined).
    bool holds(const QString& pathText) const;
    // Refuses a path that passes a link below the folder or is one itself; a missing name is
    // allowed. For files handed to other libraries by name (databases).
    void check(const QString& pathText) const;

    // Replace or append to a regular file; a link, FIFO or device in its place is refused.
    void writeBytes(const QString& pathText, const QByteArray& bytes) const;
    void writeLines(const QString& pathText, const QStringList& lines) const; // code page, CR LF
    void appendLine(const QString& pathText, const QString& line) const;
    // Copies a regular file (a confined one when the source lies beneath the folder too), keeping
    // its attributes, permission bits and last-write time. A read-only or folder target, or the
    // source itself, is refused.
    void copyFile(const QString& source, const QString& target) const;
    // Removes a file (a link in the name's place is removed itself, never what it names).
    void deleteFile(const QString& pathText) const;
    void setAttributes(const QString& pathText, uint32_t attributes) const;
    void createFolder(const QString& pathText) const; // one level
    void removeFolder(const QString& pathText) const; // only when empty
    // Every missing folder on the way; refused for a path that does not lie beneath the folder.
    void makePath(const QString& pathText) const;

private:
    QString folderText_; // separators as "/"
    QString folderNative_;
    Resolve resolve_;
};

} // namespace nv
