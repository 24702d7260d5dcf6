// Which program runs for a grader name of the grader table or of a question type: a file inside
// the program folder, found with letter case ignored. A native executable or "#!" script runs
// itself; a Windows program ("MZ" at its start) runs through the Windows launcher (setting
// Grading/WindowsLauncher, default "wine") when that is installed. Names that are absolute or
// climb out of the program folder are refused. The grader that ships with the system
// (winping), when it is not in the program folder, is taken from the folder of the shipped
// programs (beside nvscore).
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

struct GraderCommand {
    QString program; // native path of what is started (the grader itself or the launcher)
    QStringList
        arguments;   // the grader's path first when a launcher runs it, then the argument text
    QString refusal; // not empty: the grader cannot be started, and why
    bool startable() const { return refusal.isEmpty(); }
};

// The longest argument the system passes to a program (Linux MAX_ARG_STRLEN, the final NUL
// included). A longer argument text (a convention of thousands of lines) is handed over in a
// file instead: the argument is then "@" followed by the file's native path, and the file holds
// the argument text in UTF-8 (docs/winping.md, "Long conventions").
constexpr qsizetype MaxArgumentBytes = 128 * 1024;
bool argumentTooLong(const QString& argumentText);

// The command for grader `name` in the native folder `folder` with its one argument text;
// `launcher` is the Windows launcher (a name looked up on PATH, or a path).
GraderCommand GraderCommandFor(const QString& folder, const QString& name,
                               const QString& argumentText, const QString& launcher);

// GraderCommandFor in the program folder, then, for a shipped grader missing there, in
// `shippedFolder`.
GraderCommand GraderCommandFor(const QString& folder, const QString& shippedFolder,
                               const QString& name, const QString& argumentText,
                               const QString& launcher);

} // namespace nv
