/*
 * Loads libX11 at run time and fills a table with one function pointer for each Xlib call the
 * platform code makes. get() loads the table on first use and keeps it in a function-local static.
 * whenLoaded() turns a failed load into a warning and nullptr, so callers can act as if no display
 * existed.
 */
#include "platform/loaded_library.h"
#include "platform/run_error.h"

#include <QString>

// Xlib last: its macros (None, Bool, Status) clash with Qt's headers.
#include "platform/x11_library.h"

namespace nv::x11 {

namespace {

Library load()
{
    void* library = loadLibrary(NV_LIBX11_SONAME);
    // Each lookup passes the library's file name so a failure can name it; the generic parameter
    // takes each member's pointer type.
    const auto find = [&](const char* name, auto& into) {
        findFunction(library, NV_LIBX11_SONAME, name, into);
    };
    Library lib{};
    find("XOpenDisplay", lib.XOpenDisplay);
    find("XCloseDisplay", lib.XCloseDisplay);
    find("XSetErrorHandler", lib.XSetErrorHandler);
    find("XSync", lib.XSync);
    find("XFlush", lib.XFlush);
    find("XFree", lib.XFree);
    find("XInternAtom", lib.XInternAtom);
    find("XGetWindowProperty", lib.XGetWindowProperty);
    find("XChangeProperty", lib.XChangeProperty);
    find("XGetWMName", lib.XGetWMName);
    find("XGetWMClientMachine", lib.XGetWMClientMachine);
    find("XGetClassHint", lib.XGetClassHint);
    find("Xutf8TextPropertyToTextList", lib.Xutf8TextPropertyToTextList);
    find("XFreeStringList", lib.XFreeStringList);
    find("XQueryTree", lib.XQueryTree);
    find("XGetWindowAttributes", lib.XGetWindowAttributes);
    find("XSendEvent", lib.XSendEvent);
    find("XKillClient", lib.XKillClient);
    find("XRaiseWindow", lib.XRaiseWindow);
    find("XCreateSimpleWindow", lib.XCreateSimpleWindow);
    find("XDestroyWindow", lib.XDestroyWindow);
    find("XSetSelectionOwner", lib.XSetSelectionOwner);
    find("XGetSelectionOwner", lib.XGetSelectionOwner);
    find("XPending", lib.XPending);
    find("XNextEvent", lib.XNextEvent);
    return lib;
}

} // namespace

const Library& Library::get()
{
    // Loaded once; a load that throws leaves it unloaded, and the next caller tries again.
    static const Library lib = load();
    return lib;
}

const Library* Library::whenLoaded()
{
    try {
        // get() throws on each failing try, so this catch prints one warning per try.
        return &get();
    } catch (const RunError& e) {
        qWarning("%s", qPrintable(e.description()));
        return nullptr;
    }
}

} // namespace nv::x11
