// System folders, file times, the screen saver setting, and starting and ending
// other programs (the Office applications by their X11 window class from the settings). Every
// helper here is best effort: failures are ignored, as the callers expect.
#pragma once
#include "platform/file_system.h"

#include <QString>
#include <memory>

namespace nv {

class Database;
class Process;

// The program's own system folder: the program folder's "system" sub-folder (what a Windows
// exam machine keeps in its system folder, such as screen savers, lives here).
QString SystemFolder();
// The folder of a shell special-folder id given as text ("0" desktop, "5" documents, ...), mapped
// to the XDG folders; empty for ids without a counterpart on this desktop.
QString SpecialFolderPath(const QString& folderId);
// Removes from the user's trash only what was deleted from inside the student folder KsPath.
void EmptyRecycledFolder(const QString& ksPath);
bool FieldExists(Database& db, const QString& table, const QString& name);
// The file's times in local time; empty times when the file cannot be read.
FileTimes GetFileTimes(const QString& path);
// Stores the screen saver in the per-user settings store, group "Control Panel/Desktop":
// "SCRNSAVE.EXE" = SystemFolder & "\" & name (".scr" appended when missing) and, when seconds is
// not negative, "ScreenSaveTimeOut" = seconds.
void SetScreenSaver(const QString& name, int seconds = -1);

// Starts the command line (program and arguments, no shell); null when it could not start.
std::unique_ptr<Process> RunProcess(const QString& commandLine, bool hidden);
// Keyboard layouts are the desktop's business on Linux: this does nothing.
void SwitchKeyboardLayout(const QString& layout, int mode);

// Up to 10 rounds: find a top-level window by class (byClass) or title; stop when none; end its
// owner (kill) or ask it to close.
void CloseAppWindows(const QString& name, bool byClass, bool kill);
// Ends the program of the window titled "NCRE"; true when there was one.
bool KillByTitle();
bool IsWordRunning();
bool IsExcelRunning();
bool IsPowerPointRunning();
// Ends the application's owner and waits 5000 ms so that it releases its files.
void CloseWord();
void CloseExcel();
void ClosePowerPoint();
void CloseOfficeApps();

} // namespace nv
