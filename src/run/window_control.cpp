/*
 * Routes the helpers' desktop calls through one replaceable WindowControl. By default the X11
 * implementation handles them: each find, close and terminate call goes straight to the matching
 * x11 function, and pause puts the calling thread to sleep. A control installed with
 * setWindowControl takes over every call until it is cleared with nullptr.
 */
#include "run/window_control.h"
#include "platform/x11_windows.h"

#include <QThread>

namespace nv {

namespace {

class X11WindowControl : public WindowControl {
public:
    QList<WindowId> findByTitle(const QString& title) override
    {
        return x11::findWindowsByTitle(title);
    }
    QList<WindowId> findByClass(const QString& windowClass) override
    {
        return x11::findWindowsByClass(windowClass);
    }
    bool postClose(WindowId window) override { return x11::postClose(window); }
    bool terminateOwner(WindowId window) override { return x11::terminateOwner(window); }
    // Blocks the calling thread for the whole interval, so a caller on the GUI thread stops
    // handling events while it waits.
    void pause(int milliseconds) override { QThread::msleep(milliseconds); }
};

// The control is not owned here and is never deleted. Whoever installs it must keep it alive until
// setWindowControl(nullptr) runs.
WindowControl* replacement = nullptr;

} // namespace

WindowControl& windowControl()
{
    // Built on the first call and reused after that, even while a replacement is installed.
    static X11WindowControl x11Control;
    return replacement ? *replacement : x11Control;
}

void setWindowControl(WindowControl* control) { replacement = control; }

} // namespace nv
