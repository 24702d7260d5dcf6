// The desktop calls the window and process helpers make: finding other programs' top-level
// windows, asking them to close, ending their owners, pausing. The X11 implementation is the
// default; tests put a recording one in its place.
#pragma once
#include <QList>
#include <QString>

namespace nv {

class WindowControl {
public:
    using WindowId = unsigned long;
    virtual ~WindowControl() = default;
    virtual QList<WindowId> findByTitle(const QString& title) = 0;
    virtual QList<WindowId> findByClass(const QString& windowClass) = 0;
    virtual bool postClose(WindowId window) = 0;
    virtual bool terminateOwner(WindowId window) = 0;
    virtual void pause(int milliseconds) = 0;
};

// The control in use: X11 unless replaced. setWindowControl(nullptr) restores X11.
WindowControl& windowControl();
void setWindowControl(WindowControl* control);

} // namespace nv
