// One run of the reference Windows-operation grader "winping": the argument text of a
// Windows-operation grader (student folder, convention, full marks, reference date and grading
// date, separated by the grave accent) in, "score.dat" and "err.dat" out.
#pragma once
#include "operation_grading/core/winop_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nv::core {

struct WinpingArguments {
    std::u16string studentFolder;
    std::u16string convention;
    float fullMarks = 0;
    std::u16string referenceDate;
    std::u16string gradingDate;
    std::u16string error; // not empty: the text is not a grader argument text, and why
};

// The first field is the folder and the last three (or, without dates, the last one) are the
// marks and dates; everything between is the convention, so a grave accent inside it survives.
WinpingArguments ParseWinpingArguments(std::u16string_view text);
// The score as written to "score.dat": up to two decimals, no trailing zeros ("7.5", "10").
std::string WinpingScoreText(float score);

// A command line of one argument "@<native path>": the argument text is in that file (UTF-8), for
// conventions longer than the system passes in one argument. The file is read when it is a
// regular file of at most maxBytes; nullopt when the argument is no such reference or the file
// cannot be read.
std::optional<std::string> WinpingArgumentFile(const std::string& argument, uint64_t maxBytes);

// The outcome of one run, as the process ends.
enum class WinpingExit {
    Graded = 0,          // "score.dat" (and "err.dat" for what does not hold) written
    BadArguments = 2,    // score 0 and the reason in "err.dat"
    ResultsUnwritten = 3 // "score.dat" or "err.dat" could not be written (the reason on stderr)
};

// Grades and writes "score.dat" and, when something does not hold, "err.dat" into the native
// folder `resultFolder`, in the code page with CR LF line ends; a stale "err.dat" there is
// removed first. `desktopFolder` is the path text "^\" shortcuts are looked for on.
WinpingExit RunWinping(std::u16string_view argumentText, const std::string& resultFolder,
                       std::u16string_view desktopFolder, const WinopFiles& files);

} // namespace nv::core
