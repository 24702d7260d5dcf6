// libX11, loaded when the program first looks for a window, closes one or fills the clipboard.
// libX11 and the five libraries it links cost every start about 1.5 ms of loading; a grading run
// without windows to look for (most are) no longer pays for them. The build names the library's
// file (NV_LIBX11_SONAME, read from the libX11 it builds against), so the functions found are the
// ones <X11/Xlib.h> declares.
//
// Include it after Qt's headers: Xlib's macros (None, Bool, Status) clash with them.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace nv::x11 {

struct Library {
    decltype(&::XOpenDisplay) XOpenDisplay;
    decltype(&::XCloseDisplay) XCloseDisplay;
    decltype(&::XSetErrorHandler) XSetErrorHandler;
    decltype(&::XSync) XSync;
    decltype(&::XFlush) XFlush;
    decltype(&::XFree) XFree;
    decltype(&::XInternAtom) XInternAtom;
    decltype(&::XGetWindowProperty) XGetWindowProperty;
    decltype(&::XChangeProperty) XChangeProperty;
    decltype(&::XGetWMName) XGetWMName;
    decltype(&::XGetWMClientMachine) XGetWMClientMachine;
    decltype(&::XGetClassHint) XGetClassHint;
    decltype(&::Xutf8TextPropertyToTextList) Xutf8TextPropertyToTextList;
    decltype(&::XFreeStringList) XFreeStringList;
    decltype(&::XQueryTree) XQueryTree;
    decltype(&::XGetWindowAttributes) XGetWindowAttributes;
    decltype(&::XSendEvent) XSendEvent;
    decltype(&::XKillClient) XKillClient;
    decltype(&::XRaiseWindow) XRaiseWindow;
    decltype(&::XCreateSimpleWindow) XCreateSimpleWindow;
    decltype(&::XDestroyWindow) XDestroyWindow;
    decltype(&::XSetSelectionOwner) XSetSelectionOwner;
    decltype(&::XGetSelectionOwner) XGetSelectionOwner;
    decltype(&::XPending) XPending;
    decltype(&::XNextEvent) XNextEvent;

    // The library, loaded on the first call and kept. Throws RunError 48 naming the library file
    // and the loader's reason when it or one of its functions cannot be found; the next caller
    // tries again.
    static const Library& get();

    // The library when it can be loaded. When it cannot, the reason goes to the debug output
    // (once per failed try) and the answer is nullptr: the caller acts as without a display.
    static const Library* whenLoaded();
};

// The loaded library, for code that runs once whenLoaded() has answered with it (a display
// connection is open).
inline const Library& xlib() { return Library::get(); }

} // namespace nv::x11
