// Start-up of a run: reads the run parameters, settles the exam grade level, logs and splits the
// command line into the run, opens analysis.mdb, reads the settings of info.mdb, then hands
// over to the report (or, with fewer than five fields, to the password-guarded manual start).
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace nv {

// The windows and steps that follow start-up; an empty hook ends the run there with code 0.
struct StartupHooks {
    std::function<void()> CreateAnswer; // answer generation of a "create" run
    std::function<int()> ShowReport; // the report window: grades the paper, returns the exit code
    std::function<int()> ShowManualStart; // the manual-start window
    // Asks the operator for the access password; nullopt when cancelled. Empty: the password prompt
    // of the installed user dialogs (and, without a display, the manual start ends with
    // exitcode::NoDisplay).
    std::function<std::optional<QString>()> AskPassword;
};

class RunContext;

// Runs start-up on the command-line text into the run; returns the program's exit code (see
// program_exit.h). The hooks reach the same run through what they were built with.
int Main(const QString& commandLine, RunContext& run, const StartupHooks& hooks);

// The exam grade level built into the program (string 101), or the exam client's when that is
// not a number; 0 when nothing is found.
int32_t GetNCREGrade();
// The same with the text that stands for string 101 (tests give other texts).
int32_t GetNCREGrade(const QString& gradeString);

} // namespace nv
