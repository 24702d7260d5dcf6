// Checks a Windows-operation convention against a student folder: for every item, whether the
// state its line describes holds, and in words a student understands what is missing when it
// does not. The reference grader "winping" scores a question with it; nothing is changed on disk.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

struct WinopItemCheck {
    int line = 0; // line of the convention (the header is line 0)
    QString text; // the line as trimmed, score included
    int16_t score = 0;
    bool checked = true; // false: a line whose state cannot be seen in files (day, screensafe)
    bool holds = false;
    QString failure; // why it does not hold, e.g. "文件夹 A\B 没有建立"
};

struct WinopCheck {
    QString conventionError;     // not empty: the convention cannot be read; nothing was checked
    QList<WinopItemCheck> items; // the items of the convention, in order
    int heldScore = 0;           // sum of the scores of checked items that hold
    int checkedScore = 0;        // sum of the scores of checked items

    // heldScore / checkedScore of the full marks; 0 for an unreadable convention or one without
    // items, the full marks when every item is of a kind that cannot be checked.
    float scaledScore(float fullMarks) const;
    // One line per item that does not hold (or the convention's error), for "err.dat".
    QStringList errorLines() const;
};

// `studentFolder` is a path text (with or without its trailing backslash) that "#\" stands for;
// `desktopFolder` the path text of the desktop that "^\" shortcuts are looked for on.
WinopCheck CheckWinopConvention(const QString& convention, const QString& studentFolder,
                                const QString& desktopFolder);

} // namespace nv
