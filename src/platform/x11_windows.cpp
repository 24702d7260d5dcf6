/*
 * Finds other programs' windows and acts on them through libX11. Each public call takes xlibMutex
 * and opens its own Connection for that call only. Without DISPLAY or libX11 the Connection stays
 * empty and the call answers with an empty list, 0 or false. Searches walk every screen's window
 * tree from its root and test each window with a predicate. The actions read properties such as
 * _NET_WM_PID or send ClientMessage events through sendTo.
 */
#include "platform/x11_windows.h"

#include <csignal>
#include <functional>
#include <mutex>
#include <unistd.h>
// Xlib last: its macros (None, Bool, Status) clash with Qt's headers.
#include "platform/x11_library.h"
#include <X11/Xatom.h>

namespace nv::x11 {

namespace {

// Windows vanish while the tree is walked; Xlib's default handler would end the program.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// One short-lived connection per call, with X errors ignored while it is open.
class Connection {
public:
    Connection()
    {
        // An empty DISPLAY spares loading libX11 at all; XOpenDisplay(nullptr) then reads the same
        // variable.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || !Library::whenLoaded())
            return;
        display_ = xlib().XOpenDisplay(nullptr);
        if (display_)
            previous_ = xlib().XSetErrorHandler(ignoreXError);
    }
    ~Connection()
    {
        if (!display_)
            return;
        // XSync first, so errors from this call's requests still reach ignoreXError before the
        // previous handler returns.
        xlib().XSync(display_, False);
        xlib().XSetErrorHandler(previous_);
        xlib().XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    Display* display_ = nullptr;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// Serialises the public calls, because each one swaps Xlib's process-wide error handler.
std::mutex xlibMutex;

Atom atom(Display* d, const char* name) { return xlib().XInternAtom(d, name, False); }

QString utf8Property(Display* d, Window w, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString text;
    // Reads up to 4096 32-bit units of an 8-bit property of exactly the asked type; any other
    // type, format or failure gives an empty text.
    if (xlib().XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count,
                                  &after, &data)
            == Success
        && data && actual == type && format == 8)
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    if (data)
        xlib().XFree(data);
    return text;
}

// _NET_WM_NAME when set, else WM_NAME in whatever encoding it carries; nullopt-like empty flag.
bool windowTitle(Display* d, Window w, QString& title)
{
    // An empty _NET_WM_NAME counts as absent, so WM_NAME is tried.
    title = utf8Property(d, w, atom(d, "_NET_WM_NAME"), atom(d, "UTF8_STRING"));
    if (!title.isEmpty())
        return true;
    XTextProperty prop{};
    if (!xlib().XGetWMName(d, w, &prop) || !prop.value)
        return false;
    char** list = nullptr;
    int n = 0;
    // A negative result is an error, and a positive one counts characters that could not be
    // converted, which are still accepted; when no list comes back, the raw bytes are read as
    // Latin-1.
    if (xlib().Xutf8TextPropertyToTextList(d, &prop, &list, &n) >= Success && list && n > 0)
        title = QString::fromUtf8(list[0]);
    else
        title = QString::fromLatin1(reinterpret_cast<const char*>(prop.value), int(prop.nitems));
    if (list)
        xlib().XFreeStringList(list);
    xlib().XFree(prop.value);
    return true;
}

void walk(Display* d, Window w, const std::function<void(Window)>& visit)
{
    // Parents are visited before their children, the root included; recursion goes as deep as the
    // tree.
    visit(w);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // A window destroyed meanwhile makes XQueryTree fail, and its subtree is skipped.
    if (!xlib().XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i)
        walk(d, children[i], visit);
    if (children)
        xlib().XFree(children);
}

QList<WindowId> findAll(const std::function<bool(Display*, Window)>& matches)
{
    std::lock_guard lock(xlibMutex);
    Connection c;
    if (!c)
        return {};
    QList<WindowId> found;
    Display* d = c.get();
    // Every screen's root is walked, so windows on any screen are found.
    for (int screen = 0; screen < ScreenCount(d); ++screen)
        walk(d, RootWindow(d, screen), [&](Window w) {
            if (matches(d, w))
                found.append(w);
        });
    return found;
}

bool sendTo(Display* d, Window target, Window about, Atom type, const long (&data)[5], long mask)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = about;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        ev.xclient.data.l[i] = data[i];
    // XSync pushes the event out before the caller's connection closes.
    const Status sent = xlib().XSendEvent(d, target, False, mask, &ev);
    xlib().XSync(d, False);
    return sent != 0;
}

qint64 pidOf(Display* d, Window w)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    qint64 pid = 0;
    // Asks for one CARDINAL item; Xlib hands format-32 data as longs, hence the unsigned long
    // read.
    if (xlib().XGetWindowProperty(d, w, atom(d, "_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &actual,
                                  &format, &count, &after, &data)
            == Success
        && data && format == 32 && count == 1)
        pid = qint64(*reinterpret_cast<unsigned long*>(data));
    if (data)
        xlib().XFree(data);
    return pid;
}

// Whether the window's program runs on this machine (WM_CLIENT_MACHINE absent counts as local).
bool onThisMachine(Display* d, Window w)
{
    XTextProperty prop{};
    if (!xlib().XGetWMClientMachine(d, w, &prop) || !prop.value)
        return true;
    const QString machine =
        QString::fromLatin1(reinterpret_cast<const char*>(prop.value), int(prop.nitems));
    xlib().XFree(prop.value);
    // Zero-filled and one byte short, so the name stays terminated even when gethostname cuts it.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Compared as whole strings, letter case ignored.
    return machine.compare(QString::fromLocal8Bit(host), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<WindowId> findWindowsByTitle(const QString& title)
{
    return findAll([&](Display* d, Window w) {
        QString t;
        // Titles must be equal in letter case too; a window with no title never matches.
        return windowTitle(d, w, t) && t == title;
    });
}

QList<WindowId> findWindowsByClass(const QString& name)
{
    return findAll([&](Display* d, Window w) {
        XClassHint hint{};
        if (!xlib().XGetClassHint(d, w, &hint))
            return false;
        // Either part of WM_CLASS may be missing; the strings Xlib allocated are freed only after
        // comparing.
        const bool match =
            (hint.res_name
             && name.compare(QString::fromUtf8(hint.res_name), Qt::CaseInsensitive) == 0)
            || (hint.res_class
                && name.compare(QString::fromUtf8(hint.res_class), Qt::CaseInsensitive) == 0);
        if (hint.res_name)
            xlib().XFree(hint.res_name);
        if (hint.res_class)
            xlib().XFree(hint.res_class);
        return match;
    });
}

qint64 windowPid(WindowId window)
{
    std::lock_guard lock(xlibMutex);
    Connection c;
    // 0 also when no display opens or the property is missing or malformed.
    return c ? pidOf(c.get(), window) : 0;
}

bool postClose(WindowId window)
{
    std::lock_guard lock(xlibMutex);
    Connection c;
    if (!c)
        return false;
    Display* d = c.get();
    // The WM_DELETE_WINDOW protocol: data.l[0] holds the atom and data.l[1] the time; with no
    // event mask the event goes to the client that created the window.
    const long data[5] = {long(atom(d, "WM_DELETE_WINDOW")), CurrentTime, 0, 0, 0};
    return sendTo(d, window, window, atom(d, "WM_PROTOCOLS"), data, NoEventMask);
}

bool terminateOwner(WindowId window)
{
    std::lock_guard lock(xlibMutex);
    Connection c;
    if (!c)
        return false;
    Display* d = c.get();
    const qint64 pid = pidOf(d, window);
    // A pid of 0 or 1 is never signalled; a window with no pid, or a remote one, instead has its
    // owner's X connection closed by XKillClient.
    if (pid > 1 && onThisMachine(d, window))
        return ::kill(pid_t(pid), SIGKILL) == 0;
    xlib().XKillClient(d, window);
    xlib().XSync(d, False);
    return true;
}

bool sendClientMessage(WindowId window, const QString& typeAtom, long number)
{
    std::lock_guard lock(xlibMutex);
    Connection c;
    if (!c)
        return false;
    Display* d = c.get();
    const long data[5] = {number, 0, 0, 0, 0};
    // The type name is interned as Latin-1 and created when the server does not know it yet.
    return sendTo(d, window, window, atom(d, typeAtom.toLatin1().constData()), data, NoEventMask);
}

bool setAbove(WindowId window, bool above)
{
    std::lock_guard lock(xlibMutex);
    Connection c;
    if (!c)
        return false;
    Display* d = c.get();
    XWindowAttributes wa{};
    // The root is needed because the state change is addressed to the window manager through it.
    if (!xlib().XGetWindowAttributes(d, window, &wa))
        return false;
    // In _NET_WM_STATE, l[0] is 1 to add or 0 to remove, l[1] names the state, and l[3] = 1 marks
    // a normal application as the source.
    const long data[5] = {above ? 1 : 0, long(atom(d, "_NET_WM_STATE_ABOVE")), 0, 1, 0};
    const bool sent = sendTo(d, wa.root, window, atom(d, "_NET_WM_STATE"), data,
                             SubstructureRedirectMask | SubstructureNotifyMask);
    // Raising as well brings the window to the top at once rather than only moving it into the
    // band.
    if (above)
        xlib().XRaiseWindow(d, window);
    xlib().XSync(d, False);
    return sent;
}

} // namespace nv::x11
