// The older multimedia player of the theory review window ("cmdMedi_Click"): runs the runner
// program (setting Demo/MultimediaRunner, default the program folder's "runa5w32.exe", a Windows
// program started through Grading/WindowsLauncher) on the question's ".a5r" file in the program
// folder's "xtras" folder, and waits for it at most 6,000,000 ms.
#pragma once
#include <QString>
#include <functional>

namespace nv {

class RunLogs;

// The system's screen-saver-running flag (best effort; failures are ignored).
class ScreenSaverFlag {
public:
    virtual ~ScreenSaverFlag() = default;
    virtual void setRunning(bool running) = 0;
};
// The flag on X11: while set, the X server's screen saver does not blank the runner's picture.
ScreenSaverFlag& X11ScreenSaverFlag();

struct MultimediaRun {
    QString programFolder; // native
    RunLogs* logs = nullptr;
    ScreenSaverFlag* screenSaver = nullptr;
    // Message box (text, title).
    std::function<void(const QString&, const QString&)> box;
    int timeoutMs = 6000000;
};

// The media file name as it is run: trimmed, ".a5r" appended unless the name holds it already.
QString MultimediaFileName(const QString& mediaName);

// Runs the runner on the media name of the question shown.
void RunMultimedia(const QString& mediaName, const MultimediaRun& run);

} // namespace nv
