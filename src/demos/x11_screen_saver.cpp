// The screen-saver-running flag on X11: while set, the server's screen saver is switched off (its
// time-out 0), so the runner's picture is never blanked; clearing it restores the earlier values.
#include "demos/multimedia_runner.h"

#include <X11/Xlib.h>

namespace nv {

namespace {

class X11Flag : public ScreenSaverFlag {
public:
    void setRunning(bool running) override
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return; // no X server: nothing to keep from blanking
        if (running && !saved_) {
            XGetScreenSaver(display, &timeout_, &interval_, &blanking_, &exposures_);
            XSetScreenSaver(display, 0, interval_, blanking_, exposures_);
            saved_ = true;
        } else if (!running && saved_) {
            XSetScreenSaver(display, timeout_, interval_, blanking_, exposures_);
            saved_ = false;
        }
        XCloseDisplay(display);
    }

private:
    bool saved_ = false;
    int timeout_ = 0, interval_ = 0, blanking_ = 0, exposures_ = 0;
};

} // namespace

ScreenSaverFlag& X11ScreenSaverFlag()
{
    static X11Flag flag;
    return flag;
}

} // namespace nv
