/*
 * Exercises the X11 window helpers against a private Xvfb server. The helpers find top-level
 * windows by exact title or by class and instance name in any letter case, and read the owner's
 * process id from _NET_WM_PID. They also send client messages and close requests, switch
 * stay-on-top, and end a window's owner process. The fixture starts the server, points DISPLAY at
 * it and opens its own connection; TearDown undoes these steps in reverse order. Test windows are
 * made on the fixture's connection with the properties a program would set, and nextClientMessage
 * polls for what the helpers send. Without DISPLAY each helper gives an empty or failing result.
 */
#include "platform/x11_windows.h"
#include "support/private_xvfb.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace nv;

namespace {

using nv::test::PrivateXvfb;

// A private X server on a free display number, DISPLAY pointing at it while the test runs.
class X11WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body but TearDown still runs, so TearDown checks x
        // before closing it.
        if (!PrivateXvfb::available())
            GTEST_SKIP() << "Xvfb is not installed";
        xvfb = std::make_unique<PrivateXvfb>();
        ASSERT_FALSE(xvfb->display().isEmpty()) << "Xvfb gave no display number";
        display = xvfb->display();
        // The helpers open their own connection from DISPLAY, so it must name the private server.
        setenv("DISPLAY", display.constData(), 1);
        x = XOpenDisplay(display.constData());
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override
    {
        // The connection is closed before the server is stopped by xvfb.reset().
        if (x)
            XCloseDisplay(x);
        // DISPLAY is dropped so later code does not reach a server that is being stopped.
        unsetenv("DISPLAY");
        xvfb.reset();
    }

    // WM_NAME as older programs set it: Latin-1 text as STRING, anything else as compound text.
    static void setLegacyName(Display* d, Window w, const char* utf8)
    {
        const QString title = QString::fromUtf8(utf8);
        XTextProperty prop{};
        QByteArray latin1 = title.toLatin1();
        if (QString::fromLatin1(latin1) == title) {
            XStoreName(d, w, latin1.constData());
            return;
        }
        char* list[] = {const_cast<char*>(utf8)};
        ASSERT_EQ(Xutf8TextListToTextProperty(d, list, 1, XCompoundTextStyle, &prop), Success);
        XSetWMName(d, w, &prop);
        // prop.value was allocated by Xlib and is freed once the property is set.
        XFree(prop.value);
    }

    // A top-level window as a program would make it, owned by the test's connection.
    Window makeWindow(Display* d, const char* title, const char* instance, const char* cls,
                      bool netName)
    {
        // Made directly under the root, so it is a top-level window until something reparents it.
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
        // netName chooses between the UTF-8 _NET_WM_NAME and the older WM_NAME.
        if (netName)
            XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                            XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title), int(strlen(title)));
        else
            setLegacyName(d, w, title);
        // findWindowsByClass matches either of these two names.
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(cls)};
        XSetClassHint(d, w, &hint);
        // Xlib takes format-32 property data as an array of long, so the 32-bit CARDINAL pid is
        // passed in an unsigned long.
        const unsigned long pid = static_cast<unsigned long>(getpid());
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        // Listing WM_DELETE_WINDOW in WM_PROTOCOLS is what the close request in
        // MessagesReachTheWindow relies on.
        Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(d, w, &del, 1);
        XMapWindow(d, w);
        // XSync waits until the server has handled every request, so other connections see the
        // mapped window at once.
        XSync(d, False);
        return w;
    }

    // The next ClientMessage for the window, waiting at most a few seconds.
    bool nextClientMessage(Window w, XClientMessageEvent& out)
    {
        // Waits at most 10000 ms, checking every 10 ms (usleep(10000)).
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            XEvent ev;
            // This check doesn't block and takes only a ClientMessage for w, leaving other events
            // queued.
            if (XCheckTypedWindowEvent(x, w, ClientMessage, &ev)) {
                out = ev.xclient;
                return true;
            }
            usleep(10000);
        }
        return false;
    }

    std::unique_ptr<PrivateXvfb> xvfb;
    QByteArray display;
    Display* x = nullptr;
};

TEST(X11WindowsWithoutDisplay, EverythingIsASafeNoOp)
{
    // DISPLAY is saved and restored afterwards, so other tests keep the environment they had.
    const QByteArray kept = qgetenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_TRUE(x11::findWindowsByTitle("NVScore").isEmpty());
    EXPECT_TRUE(x11::findWindowsByClass("libreoffice-writer").isEmpty());
    // Each call must fail quietly when there is no server to connect to.
    EXPECT_EQ(x11::windowPid(1), 0);
    EXPECT_FALSE(x11::postClose(1));
    EXPECT_FALSE(x11::terminateOwner(1));
    EXPECT_FALSE(x11::sendClientMessage(1, "NVSCORE_MESSAGE", 2025));
    EXPECT_FALSE(x11::setAbove(1, true));
    if (!kept.isEmpty())
        setenv("DISPLAY", kept.constData(), 1);
}

TEST_F(X11WindowsTest, FindsWindowsByTitleAndClass)
{
    // These four windows cover _NET_WM_NAME, WM_NAME as compound text, WM_NAME as a Latin-1
    // STRING, and a window inside a frame.
    const Window net = makeWindow(x, "NVScore", "ks", "KsClient", true);
    const Window plain = makeWindow(x, "考试 NCRE", "soffice", "libreoffice-writer", false);
    const Window latin = makeWindow(x, "Caf\u00e9", "x", "y", false);
    // A client window inside a frame, as a window manager would reparent it.
    const Window frame = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 200, 0, 0, 0);
    const Window framed = makeWindow(x, "Framed", "calc", "libreoffice-calc", true);
    // After reparenting, framed is no longer a child of the root, yet the title and class searches
    // must still find it.
    XReparentWindow(x, framed, frame, 0, 0);
    XSync(x, False);

    struct TitleCase {
        const char* title;
        QList<x11::WindowId> expected;
    };
    // Titles must match exactly: a change of case ("nvscore") or a prefix ("NVScor") finds
    // nothing.
    const TitleCase titles[] = {
        {"NVScore", {net}},     {"nvscore", {}},      {"NVScor", {}},
        {"考试 NCRE", {plain}}, {"Framed", {framed}}, {"Caf\u00e9", {latin}},
    };
    for (const TitleCase& c : titles)
        EXPECT_EQ(x11::findWindowsByTitle(QString::fromUtf8(c.title)), c.expected) << c.title;

    struct ClassCase {
        const char* name;
        QList<x11::WindowId> expected;
    };
    // Class lookups ignore case and accept the instance name ("SOFFICE") as well as the class. A
    // partial name such as "libreoffice" finds nothing.
    const ClassCase classes[] = {
        {"LibreOffice-Writer", {plain}},
        {"SOFFICE", {plain}},
        {"libreoffice-calc", {framed}},
        {"ksclient", {net}},
        {"libreoffice", {}},
    };
    for (const ClassCase& c : classes)
        EXPECT_EQ(x11::findWindowsByClass(c.name), c.expected) << c.name;
    // windowPid reads the _NET_WM_PID that makeWindow stored.
    EXPECT_EQ(x11::windowPid(net), getpid());
}

TEST_F(X11WindowsTest, MessagesReachTheWindow)
{
    const Window w = makeWindow(x, "NVScore", "ks", "KsClient", true);
    // The helper sends on its own connection; the window's creator, the connection x, must receive
    // it.
    ASSERT_TRUE(x11::sendClientMessage(w, "NVSCORE_MESSAGE", 2025));
    XClientMessageEvent ev{};
    ASSERT_TRUE(nextClientMessage(w, ev));
    EXPECT_EQ(ev.message_type, XInternAtom(x, "NVSCORE_MESSAGE", False));
    EXPECT_EQ(ev.format, 32);
    EXPECT_EQ(ev.data.l[0], 2025);

    // The close request arrives as WM_PROTOCOLS carrying WM_DELETE_WINDOW in data.l[0], the
    // protocol the window listed.
    ASSERT_TRUE(x11::postClose(w));
    ASSERT_TRUE(nextClientMessage(w, ev));
    EXPECT_EQ(ev.message_type, XInternAtom(x, "WM_PROTOCOLS", False));
    EXPECT_EQ(Atom(ev.data.l[0]), XInternAtom(x, "WM_DELETE_WINDOW", False));

    // Without a window manager the request goes to the root; the call itself succeeds.
    EXPECT_TRUE(x11::setAbove(w, true));
    EXPECT_TRUE(x11::setAbove(w, false));
    EXPECT_FALSE(x11::setAbove(0x7ffffff, true)); // no such window
}

TEST_F(X11WindowsTest, TerminatesTheOwnerProcess)
{
    const QByteArray name = display;
    // The child opens its own connection, so the window's owner is a separate process that can be
    // ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Display* d = XOpenDisplay(name.constData());
        if (!d)
            _exit(2);
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
        XStoreName(d, w, "victim");
        const unsigned long pid = static_cast<unsigned long>(getpid());
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        XMapWindow(d, w);
        XSync(d, False);
        // Keeps the window alive until a signal ends the process.
        for (;;)
            pause();
    }
    QList<x11::WindowId> found;
    QDeadlineTimer deadline(10000);
    // Polls for up to 10 s, every 20 ms, because the child makes its window at its own pace.
    while (found.isEmpty() && !deadline.hasExpired()) {
        found = x11::findWindowsByTitle("victim");
        if (found.isEmpty())
            usleep(20000);
    }
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(x11::windowPid(found.first()), child);
    EXPECT_TRUE(x11::terminateOwner(found.first()));
    int status = 0;
    // Reaps the child; WIFSIGNALED shows it was ended by a signal rather than exiting.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
}

} // namespace
