// Checks a Windows-operation convention against a student folder: for every item, whether the
// state its line describes holds, and in words a student understands what is missing when it
// does not. The reference grader "winping" scores a question with it; nothing is changed on disk.
// Plain C++ (no Qt), so the grader program starts quickly once per question.
#pragma once
#include "platform/core/code_page.h"
#include "platform/core/path_walk.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nv::core {

struct WinopItemCheck {
    int line = 0;        // line of the convention (the header is line 0)
    std::u16string text; // the line as trimmed, score included
    int16_t score = 0;
    bool checked = true; // false: a line whose state cannot be seen in files (day, screensafe)
    bool holds = false;
    std::u16string failure; // why it does not hold, e.g. "文件夹 A\B 没有建立"
};

struct WinopCheck {
    std::u16string conventionError;    // not empty: the convention cannot be read
    std::vector<WinopItemCheck> items; // the items of the convention, in order
    int heldScore = 0;                 // sum of the scores of checked items that hold
    int checkedScore = 0;              // sum of the scores of checked items

    // heldScore / checkedScore of the full marks; 0 for an unreadable convention or one without
    // items, the full marks when every item is of a kind that cannot be checked.
    float scaledScore(float fullMarks) const;
    // One line per item that does not hold (or the convention's error), for "err.dat".
    std::vector<std::u16string> errorLines() const;
};

// Where the checks look: path texts become native paths through `paths`; texts inside files
// (file contents, code-page shortcut paths) are read in `codePage`. A file is read only when its
// name is a regular file itself (no link followed, no FIFO waited on) of at most maxFileBytes
// (nvscore.ini Grading/MaxAnswerFileBytes); any other counts as unreadable.
struct WinopFiles {
    static constexpr uint64_t DefaultMaxFileBytes = 4 * 1024 * 1024;
    const PathWalkFileSystem& paths;
    const CodePage& codePage;
    uint64_t maxFileBytes = DefaultMaxFileBytes;
};

// `studentFolder` is a path text (with or without its trailing backslash) that "#\" stands for;
// `desktopFolder` the path text of the desktop that "^\" shortcuts are looked for on.
WinopCheck CheckWinopConvention(std::u16string_view convention, std::u16string_view studentFolder,
                                std::u16string_view desktopFolder, const WinopFiles& files);

} // namespace nv::core
