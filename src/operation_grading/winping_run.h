// One run of the reference Windows-operation grader "winping": the argument text of a
// Windows-operation grader (student folder, convention, full marks, reference date and grading
// date, separated by the grave accent) in, "score.dat" and "err.dat" out.
#pragma once
#include <QString>

namespace nv {

struct WinpingArguments {
    QString studentFolder;
    QString convention;
    float fullMarks = 0;
    QString referenceDate;
    QString gradingDate;
    QString error; // not empty: the text is not a grader argument text, and why
};

// The first field is the folder and the last three (or, without dates, the last one) are the
// marks and dates; everything between is the convention, so a grave accent inside it survives.
WinpingArguments ParseWinpingArguments(const QString& text);

// The score as written to "score.dat": up to two decimals, no trailing zeros ("7.5", "10").
QString WinpingScoreText(float score);

// Grades and writes "score.dat" and, when something does not hold, "err.dat" into
// `resultFolder` (a path text); a stale "err.dat" there is removed. Returns the exit code:
// 0 graded, 2 bad argument text (score 0 and the reason in "err.dat").
int RunWinping(const QString& argumentText, const QString& resultFolder,
               const QString& desktopFolder);

} // namespace nv
