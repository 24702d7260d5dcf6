// The result files a grader program leaves: "score.dat" (its score on the first line) and
// "err.dat" (error lines), read in the code page and deleted once read, so that a stale file is
// never taken for the next question's result.
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

struct GraderFiles {
    bool scoreFound = false; // some "score.dat" was there
    float score = 0;         // the number on its first line (blanks around it ignored)
    QStringList errorLines;  // the lines of "err.dat", empty when there was none
};

// score.dat is taken from the first folder that has one: the program folder, the student folder,
// then the alternate folder when it is not empty; err.dat from the program folder, else the
// student folder. Folders are path texts ending with a backslash (the alternate one without).
// An empty score.dat is deleted and then raises run-time error 62, as reading past its end does.
GraderFiles TakeGraderFiles(const QString& graderFolder, const QString& ksPath,
                            const QString& alternateFolder);

// Removes "score.dat" and "err.dat" from the folders TakeGraderFiles reads, before a grader
// starts: only what this grader writes is read after it (a file left by an earlier grader's
// child, or planted in the student folder, is not). Read-only ones go too; in the student folder
// a link in their place is removed itself. Throws when one cannot be removed.
void RemoveGraderFiles(const QString& graderFolder, const QString& ksPath,
                       const QString& alternateFolder);

} // namespace nv
