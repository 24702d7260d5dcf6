// Windows shell-link (.lnk) files, written in the published binary layout so that Windows readers
// and the operation graders can follow them, and read back (our own files and ones like them).
// Paths inside the link are Windows texts kept as given ("C:\Program Files\x.exe").
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace nv {

struct ShellLink {
    QString target;        // local base path of the link info (the target)
    QString workingFolder; // working-folder string
    QString relativePath;  // relative-path string (from the link's folder to the target)
};

// The bytes of a link whose target and working folder are the given texts; `linkPath` (a path
// text) only serves to compute the relative path. The local base path is stored both in the code
// page and in UTF-16.
QByteArray buildShellLink(const QString& linkPath, const QString& target,
                          const QString& workingFolder);
// Reads a link; nothing when the bytes are not a shell link or are cut short.
std::optional<ShellLink> parseShellLink(const QByteArray& bytes);

// File forms (path texts through nativePath). writeShellLink replaces the file and returns false
// when it cannot be written; readShellLink returns nothing for a missing or foreign file.
bool writeShellLink(const QString& linkPath, const QString& target, const QString& workingFolder);
std::optional<ShellLink> readShellLink(const QString& linkPath);

} // namespace nv
