/*
 * Holds a text on the X11 CLIPBOARD selection through a private display connection and a 1×1
 * window that owns the selection. The constructor opens the display, claims the selection and
 * keeps the text as UTF-8 and Latin-1. serve() then pumps the connection's events and answers each
 * SelectionRequest through answerRequest. It stops when one request took the text, a
 * SelectionClear arrives or the time runs out. The destructor destroys the owner window, which
 * gives up the selection, and restores the previous error handler before closing the display.
 */
#include "platform/x11_clipboard.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdlib>
#include <sys/select.h>
// Xlib last: its macros (None, Bool, Status) clash with Qt's headers.
#include "platform/x11_library.h"
#include <X11/Xatom.h>

namespace nv::x11 {

namespace {

// A requestor that vanished while being answered must not end the program.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Interned once per connection; STRING is the predefined XA_STRING and needs no lookup.
struct Atoms {
    Atom clipboard, targets, utf8, text, string;
};

// Answers one request for the selection; true when it handed out the text itself.
bool answerRequest(Display* dpy, const XSelectionRequestEvent& req, const Atoms& a,
                   const QByteArray& utf8Text, const QByteArray& latin1Text)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = req.display;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    reply.property = req.property == 0 ? req.target : req.property; // obsolete clients
    bool gaveText = false;
    // TARGETS asks which formats are offered: a list of four atoms in format 32, which does not
    // count as the text being fetched, so serving goes on.
    if (req.target == a.targets) {
        const Atom offered[] = {a.targets, a.utf8, a.text, a.string};
        xlib().XChangeProperty(dpy, req.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                               reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (req.target == a.utf8 || req.target == a.text) {
        // TEXT is answered like UTF8_STRING, with the property typed UTF8_STRING.
        xlib().XChangeProperty(dpy, req.requestor, reply.property, a.utf8, 8, PropModeReplace,
                               reinterpret_cast<const unsigned char*>(utf8Text.constData()),
                               static_cast<int>(utf8Text.size()));
        gaveText = true;
    } else if (req.target == a.string) {
        xlib().XChangeProperty(dpy, req.requestor, reply.property, a.string, 8, PropModeReplace,
                               reinterpret_cast<const unsigned char*>(latin1Text.constData()),
                               static_cast<int>(latin1Text.size()));
        gaveText = true;
    } else {
        reply.property = 0; // refused
    }
    // The reply goes out for every target, so the requestor never waits in vain; a property of 0
    // tells it the conversion was refused.
    xlib().XSendEvent(dpy, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    xlib().XFlush(dpy);
    return gaveText;
}

} // namespace

struct ClipboardText::State {
    Display* dpy = nullptr;
    int (*previousHandler)(Display*, XErrorEvent*) = nullptr;
    Atoms atoms{};
    Window owner = 0;
    bool owning = false;
    QByteArray utf8Text;
    QByteArray latin1Text;
};

ClipboardText::ClipboardText(const QString& text)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || !Library::whenLoaded())
        return;
    Display* dpy = xlib().XOpenDisplay(name);
    if (!dpy)
        return;
    state_ = new State;
    State& s = *state_;
    s.dpy = dpy;
    // Xlib's error handler is process-wide: it stays installed while the connection lives and the
    // destructor puts the previous one back.
    s.previousHandler = xlib().XSetErrorHandler(ignoreXErrors);
    s.atoms = {xlib().XInternAtom(dpy, "CLIPBOARD", False),
               xlib().XInternAtom(dpy, "TARGETS", False),
               xlib().XInternAtom(dpy, "UTF8_STRING", False),
               xlib().XInternAtom(dpy, "TEXT", False), XA_STRING};
    // The window is never mapped; it exists only to own the selection.
    s.owner = xlib().XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    xlib().XSetSelectionOwner(dpy, s.atoms.clipboard, s.owner, CurrentTime);
    // A round trip: once the owner is confirmed, other connections see it too.
    s.owning = xlib().XGetSelectionOwner(dpy, s.atoms.clipboard) == s.owner;
    // Both encodings are made up front so each request is answered from them; the STRING form
    // holds only what Latin-1 can.
    s.utf8Text = text.toUtf8();
    s.latin1Text = text.toLatin1();
}

ClipboardText::~ClipboardText()
{
    if (!state_)
        return;
    // Destroying the owner ends the selection; XSync makes errors from it arrive while
    // ignoreXErrors is still installed.
    xlib().XDestroyWindow(state_->dpy, state_->owner);
    xlib().XSync(state_->dpy, False);
    xlib().XSetErrorHandler(state_->previousHandler);
    xlib().XCloseDisplay(state_->dpy);
    delete state_;
}

bool ClipboardText::displayOpened() const { return state_ != nullptr; }

bool ClipboardText::owning() const { return state_ && state_->owning; }

bool ClipboardText::serve(int milliseconds)
{
    if (!owning())
        return false;
    Display* dpy = state_->dpy;
    bool fetched = false;
    QElapsedTimer clock;
    clock.start();
    const int fd = ConnectionNumber(dpy);
    // A SelectionClear sets milliseconds to 0, which ends both loops.
    while (!fetched && clock.elapsed() < milliseconds) {
        // Events already queued are drained before waiting on the socket.
        while (xlib().XPending(dpy) && !fetched) {
            XEvent ev;
            xlib().XNextEvent(dpy, &ev);
            if (ev.type == SelectionRequest)
                fetched = answerRequest(dpy, ev.xselectionrequest, state_->atoms, state_->utf8Text,
                                        state_->latin1Text);
            else if (ev.type == SelectionClear)
                milliseconds = 0; // another program took the clipboard over
        }
        if (fetched || clock.elapsed() >= milliseconds)
            break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        // Waits at most 50 ms for the connection to become readable, so the deadline is checked at
        // least that often; the timeval is rebuilt each pass because select may change it.
        timeval wait{0, 50 * 1000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
    return fetched;
}

} // namespace nv::x11
