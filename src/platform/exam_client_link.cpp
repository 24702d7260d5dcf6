/*
 * Puts a text on the X11 clipboard, tells a window found by its title about it with a client
 * message, and serves the clipboard until the text is fetched, the time runs out or another
 * program takes the clipboard over. SendToExamClient opens the display named by DISPLAY, owns
 * CLIPBOARD through a hidden 1×1 window, and searches for the window with FindByTitle and
 * WindowTitle. It then answers each selection request through AnswerRequest. RaisedThreadPriority
 * raises the calling thread's scheduling priority for its lifetime and restores it afterwards.
 */
#include "platform/exam_client_link.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <unistd.h>
// Xlib last: its macros (None, Bool, Status) clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace nv {

namespace {

// A window that vanished between listing and reading must not end the program.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Prefers _NET_WM_NAME read as UTF-8 (up to 1024 32-bit units) and accepts it only when its type
// is UTF8_STRING. Otherwise it falls back to WM_NAME, converted to UTF-8 or taken as Latin-1
// bytes. A window with neither property gives the empty text.
QString WindowTitle(Display* dpy, Window w, Atom netWmName, Atom utf8)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success && data) {
        const QString title = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                                static_cast<int>(count));
        XFree(data);
        if (type == utf8)
            return title;
    }
    XTextProperty prop{};
    if (XGetWMName(dpy, w, &prop) && prop.value) {
        char** list = nullptr;
        int n = 0;
        QString title;
        // The conversion returns a negative status on failure; zero or a positive count of
        // unconvertible characters still yields a list.
        if (Xutf8TextPropertyToTextList(dpy, &prop, &list, &n) >= Success && list && n > 0)
            title = QString::fromUtf8(list[0]);
        else
            title = QString::fromLatin1(reinterpret_cast<const char*>(prop.value),
                                        static_cast<int>(prop.nitems));
        if (list)
            XFreeStringList(list);
        XFree(prop.value);
        return title;
    }
    return {};
}

// The top-level window with the title: a child of the root, or, under a window manager that
// reparents, a client window one or two levels below its frame.
Window FindByTitle(Display* dpy, Window parent, const QString& title, Atom netWmName, Atom utf8,
                   int depth)
{
    Window rootRet = 0, parentRet = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, parent, &rootRet, &parentRet, &children, &n))
        return 0;
    Window found = 0;
    // The unsigned countdown visits n-1 down to 0; XQueryTree lists children bottom to top, so
    // with n = 3 it checks 2, 1, 0.
    for (unsigned int i = n; i-- > 0 && !found;) // topmost first
        if (WindowTitle(dpy, children[i], netWmName, utf8) == title)
            found = children[i];
    // The search descends only when no direct child matched. With depth 2 from the root, it
    // reaches grandchildren and great-grandchildren.
    for (unsigned int i = n; depth > 0 && i-- > 0 && !found;)
        found = FindByTitle(dpy, children[i], title, netWmName, utf8, depth - 1);
    if (children)
        XFree(children);
    return found;
}

struct Atoms {
    Atom clipboard, targets, utf8, text, string, message, netWmName;
};

// Answers one request for the selection; true when it handed out the text itself.
bool AnswerRequest(Display* dpy, const XSelectionRequestEvent& req, const Atoms& a,
                   const QByteArray& utf8Text, const QByteArray& latin1Text)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = req.display;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    // A requestor that passes None as property gets the answer in the property named by the
    // target.
    reply.property = req.property == 0 ? req.target : req.property; // obsolete clients
    bool gaveText = false;
    if (req.target == a.targets) {
        const Atom offered[] = {a.targets, a.utf8, a.text, a.string};
        XChangeProperty(dpy, req.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (req.target == a.utf8 || req.target == a.text) {
        XChangeProperty(dpy, req.requestor, reply.property, a.utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8Text.constData()),
                        static_cast<int>(utf8Text.size()));
        gaveText = true;
    } else if (req.target == a.string) {
        XChangeProperty(dpy, req.requestor, reply.property, a.string, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1Text.constData()),
                        static_cast<int>(latin1Text.size()));
        gaveText = true;
    } else {
        // A reply with property None tells the requestor the conversion was refused.
        reply.property = 0; // refused
    }
    // A TARGETS query also gets a reply, but leaves gaveText false, so serving continues until a
    // text target is asked for.
    XSendEvent(dpy, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(dpy);
    return gaveText;
}

} // namespace

ExamClientDelivery SendToExamClient(const QString& clipboardText, long message, int serveMs)
{
    ExamClientDelivery result;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return result;
    Display* dpy = XOpenDisplay(name);
    if (!dpy)
        return result;
    result.displayOpened = true;
    auto previousHandler = XSetErrorHandler(IgnoreXErrors);

    const Atoms a{XInternAtom(dpy, "CLIPBOARD", False),   XInternAtom(dpy, "TARGETS", False),
                  XInternAtom(dpy, "UTF8_STRING", False), XInternAtom(dpy, "TEXT", False),
                  XA_STRING, XInternAtom(dpy, ExamClientMessageAtom, False),
                  XInternAtom(dpy, "_NET_WM_NAME", False)};
    const Window root = DefaultRootWindow(dpy);
    const Window owner = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy, a.clipboard, owner, CurrentTime);
    // Ownership is read back. When another owner kept the clipboard, the serve loop is skipped and
    // only the message is sent.
    const bool owning = XGetSelectionOwner(dpy, a.clipboard) == owner;

    const Window client = FindByTitle(dpy, root, QString::fromLatin1(ExamClientTitle), a.netWmName,
                                      a.utf8, 2);
    if (client) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.display = dpy;
        ev.xclient.window = client;
        ev.xclient.message_type = a.message;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = message;
        XSendEvent(dpy, client, False, NoEventMask, &ev);
        result.windowFound = true;
    }
    // The flush sends the message out before the loop starts to wait.
    XFlush(dpy);

    const QByteArray utf8Text = clipboardText.toUtf8();
    const QByteArray latin1Text = clipboardText.toLatin1();
    QElapsedTimer clock;
    clock.start();
    const int fd = ConnectionNumber(dpy);
    while (owning && !result.textFetched && clock.elapsed() < serveMs) {
        while (XPending(dpy) && !result.textFetched) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == SelectionRequest)
                result.textFetched = AnswerRequest(dpy, ev.xselectionrequest, a, utf8Text, latin1Text);
            else if (ev.type == SelectionClear)
                serveMs = 0; // another program took the clipboard over
        }
        if (result.textFetched || clock.elapsed() >= serveMs)
            break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        // The wait lasts at most 50 ms, so the deadline is rechecked at least that often even with
        // no events.
        timeval wait{0, 50 * 1000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }

    XDestroyWindow(dpy, owner);
    // The sync runs before the old handler returns, so errors caused by the queued requests still
    // reach IgnoreXErrors.
    XSync(dpy, False);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(dpy);
    return result;
}

RaisedThreadPriority::RaisedThreadPriority()
{
    // On Linux, PRIO_PROCESS with a thread id changes that thread alone.
    const id_t tid = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority may legitimately return -1, so only a set errno marks failure; on failure,
    // nothing is changed.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return;
    previous_ = current;
    // -20 is the highest priority and usually needs privilege. When refused, changed_ stays false
    // and the destructor does nothing.
    changed_ = setpriority(PRIO_PROCESS, tid, -20) == 0;
}

RaisedThreadPriority::~RaisedThreadPriority()
{
    // The thread id is taken again here, so the object must be destroyed on the thread that
    // created it.
    if (changed_)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), previous_);
}

} // namespace nv
