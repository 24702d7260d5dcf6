// Path texts as the system composes them ("folder\name", "C:\x", "#\A\B" after substitution)
// turned into native Linux paths. Every file-system call of the program goes through nativePath.
#pragma once
#include <QString>

namespace nv {

// "\" and "/" both separate; "X:" maps through the drive table (setting Drives/X, default "/");
// a leading single separator is the root. Each existing component is found with letter case
// ignored when no exact match exists (exact match first: no folder scan on a hit); components
// that do not exist keep the case given. Never throws.
QString nativePath(const QString& pathText);

// A path as windows show it to the user: the native path, without a trailing separator
// ("/exam/4112999999010001.bak" for "/exam/4112999999010001.bak\").
QString shownPath(const QString& pathText);

// The program folder: $NVSCORE_PROGRAM_DIR when set, else the folder of the executable.
// Returned as a native absolute path without a trailing separator.
QString programFolder();
// The folder of the executable itself, where the programs shipped with the system are installed
// (the grader winping beside nvscore). The same as programFolder() unless $NVSCORE_PROGRAM_DIR
// points elsewhere.
QString shippedProgramsFolder();

// For tests: forget the cached program folder so $NVSCORE_PROGRAM_DIR is read again.
void resetProgramFolderCache();

} // namespace nv
