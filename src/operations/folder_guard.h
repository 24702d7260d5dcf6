// Where Windows-operation commands may act: paths written inside the student folder ("#\...")
// stay inside it, and deletes and moves never take a folder whose loss would take the exam with it.
#pragma once
#include <QString>

namespace nv {

// Whether a path text lies inside the folder (or is the folder): ".." may not climb out of it
// and no link below it may lead out of it.
bool staysInFolder(const QString& path, const QString& folder);

// Whether a delete or move of the path must be refused: "/", a drive root of the drive table,
// the user's home folder, or a folder that is or holds the student folder or the program folder.
bool isProtectedFolder(const QString& path, const QString& studentFolder);

} // namespace nv
