// PrepareInternetAnswer: brings the machine into the state an Internet or mail question asks for
// (favourites and their folders, desktop files, mail files, the browser's start page), as the
// Windows-operation interpreter does for Windows-operation conventions. Used by answer generation;
// it lives here because nothing else calls it.
#pragma once
#include <QString>

namespace nv {

// folder: the student folder; convention: the question's deciphered convention, items "#B...".
// Errors of single items are ignored. Paths that would leave the student folder (or the
// desktop, for "DESK\") are logged to the run trace and not touched.
void PrepareInternetAnswer(const QString& folder, const QString& convention);

} // namespace nv
