#include "platform/run_error.h"

#include <QString>
#include <dlfcn.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt's headers.
#include "platform/x11_library.h"

namespace nv::x11 {

namespace {

[[noreturn]] void unavailable(const char* what)
{
    const char* reason = dlerror();
    throw RunError(48,
                   QStringLiteral("加载 DLL 时出错: %1 %2: %3")
                       .arg(QLatin1String(NV_LIBX11_SONAME), QLatin1String(what),
                            QString::fromLocal8Bit(reason ? reason : "not found")));
}

template <typename Function>
void find(void* handle, const char* name, Function& into)
{
    void* symbol = dlsym(handle, name);
    if (!symbol)
        unavailable(name);
    into = reinterpret_cast<Function>(symbol);
}

Library load()
{
    // Never closed: Xlib keeps handlers and connections that outlive any one caller.
    void* handle = dlopen(NV_LIBX11_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        unavailable("dlopen");
    Library lib{};
#define NV_FIND(name) find(handle, #name, lib.name)
    NV_FIND(XOpenDisplay);
    NV_FIND(XCloseDisplay);
    NV_FIND(XSetErrorHandler);
    NV_FIND(XSync);
    NV_FIND(XFlush);
    NV_FIND(XFree);
    NV_FIND(XInternAtom);
    NV_FIND(XGetWindowProperty);
    NV_FIND(XChangeProperty);
    NV_FIND(XGetWMName);
    NV_FIND(XGetWMClientMachine);
    NV_FIND(XGetClassHint);
    NV_FIND(Xutf8TextPropertyToTextList);
    NV_FIND(XFreeStringList);
    NV_FIND(XQueryTree);
    NV_FIND(XGetWindowAttributes);
    NV_FIND(XSendEvent);
    NV_FIND(XKillClient);
    NV_FIND(XRaiseWindow);
    NV_FIND(XCreateSimpleWindow);
    NV_FIND(XDestroyWindow);
    NV_FIND(XSetSelectionOwner);
    NV_FIND(XGetSelectionOwner);
    NV_FIND(XPending);
    NV_FIND(XNextEvent);
#undef NV_FIND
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
        return &get();
    } catch (const RunError& e) {
        qWarning("%s", qPrintable(e.description()));
        return nullptr;
    }
}

} // namespace nv::x11
