// The exam-client link on a real X server (our own Xvfb): a small exam client owns a window titled
// "NVScore", receives the message and reads the clipboard afterwards, as the real client does.
#include "grading_sample.h"
#include "run/exam_client_link.h"
#include "support/private_xvfb.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <future>
#include <unistd.h>
// Xlib last: its macros clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace nv::test {
namespace {

using Xvfb = PrivateXvfb;

// gotMessage tells a received message 0 apart from no message. clipboard stays empty when the
// selection request fails or its reply never comes.
struct ClientSaw {
    long message = 0;
    QString clipboard;
    bool gotMessage = false;
};

// The exam client: owns the window "NVScore", waits for the message, then reads the CLIPBOARD.
class ExamClient {
public:
    // On a failed connection dpy_ stays null, ready() is false and the test stops before serve.
    // The window is named through both WM_NAME and _NET_WM_NAME.
    explicit ExamClient(const QString& display) : display_(display.toStdString())
    {
        dpy_ = XOpenDisplay(display_.c_str());
        if (!dpy_)
            return;
        window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 100, 100, 0, 0, 0);
        const Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
        XStoreName(dpy_, window_, "NVScore");
        // 7 is the byte length of "NVScore".
        XChangeProperty(dpy_, window_, XInternAtom(dpy_, "_NET_WM_NAME", False), utf8, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>("NVScore"), 7);
        XSelectInput(dpy_, window_, PropertyChangeMask);
        XMapWindow(dpy_, window_);
        // Waits until the server has the mapped, named window, so the sender started after
        // construction can find it.
        XSync(dpy_, False);
    }
    ~ExamClient()
    {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    bool ready() const { return dpy_ != nullptr; }

    // Runs on its own thread (the connection is used by that thread only).
    ClientSaw serve(int timeoutMs)
    {
        // Polls with XPending and 10 ms sleeps instead of blocking in XNextEvent, so the time
        // limit is kept. It returns at the first SelectionNotify, or at the limit with whatever
        // was seen.
        ClientSaw saw;
        const Atom messageType = XInternAtom(dpy_, "NVSCORE_MESSAGE", False);
        const Atom clipboard = XInternAtom(dpy_, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
        const Atom into = XInternAtom(dpy_, "NV_TEST_CLIP", False);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (!XPending(dpy_)) {
                QThread::msleep(10);
                continue;
            }
            XEvent ev;
            XNextEvent(dpy_, &ev);
            // Only the first NVSCORE_MESSAGE counts; a repeated one issues no second clipboard
            // request.
            if (ev.type == ClientMessage && ev.xclient.message_type == messageType
                && !saw.gotMessage) {
                saw.gotMessage = true;
                saw.message = ev.xclient.data.l[0];
                // Asks the CLIPBOARD owner for UTF8_STRING into NV_TEST_CLIP on this window; the
                // answer comes back as SelectionNotify.
                XConvertSelection(dpy_, clipboard, utf8, into, window_, CurrentTime);
                XFlush(dpy_);
            } else if (ev.type == SelectionNotify) {
                // Property None means the conversion was refused or there is no owner; clipboard
                // stays empty, yet serve still returns.
                if (ev.xselection.property != 0) {
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char* data = nullptr;
                    // Reads up to 4096 32-bit units and deletes the property. For 8-bit data,
                    // count is the byte count used below.
                    XGetWindowProperty(dpy_, window_, into, 0, 4096, True, AnyPropertyType, &type,
                                       &format, &count, &after, &data);
                    if (data) {
                        saw.clipboard =
                            QString::fromUtf8(reinterpret_cast<char*>(data), int(count));
                        XFree(data);
                    }
                }
                // Any SelectionNotify ends serving, whether or not a message came first.
                return saw;
            }
        }
        return saw;
    }

private:
    std::string display_;
    Display* dpy_ = nullptr;
    Window window_ = 0;
};

// The clipboard text the sender publishes and the message number the client must receive with it.
struct LinkCase {
    const char* name;
    QString text;
    long message;
};

const LinkCase kLinks[] = {
    {"HandIn", "交卷|30.6|42.|72.6", 2025},
    {"Return", "返回", 2026},
};

class ExamClientExchange : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ExamClientExchange, ClientGetsMessageThenReadsTheClipboard)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    ExamClient client(QString::fromLatin1(x.display()));
    ASSERT_TRUE(client.ready());
    // Serving runs on another thread so the client can answer while SendToExamClient runs on this
    // one. After construction, the connection is used by that thread only.
    auto seen = std::async(std::launch::async, [&] { return client.serve(15000); });

    // setenv changes the whole process, so DISPLAY points at the private server only around the
    // send.
    setenv("DISPLAY", x.display().constData(), 1);
    const ExamClientDelivery d = SendToExamClient(GetParam().text, GetParam().message);
    unsetenv("DISPLAY");

    // Blocks until serve returns, by reply or time-out.
    const ClientSaw saw = seen.get();
    EXPECT_TRUE(d.displayOpened);
    EXPECT_TRUE(d.windowFound);
    EXPECT_TRUE(d.textFetched);
    EXPECT_TRUE(saw.gotMessage);
    EXPECT_EQ(saw.message, GetParam().message);
    EXPECT_EQ(saw.clipboard, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Actions, ExamClientExchange, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExamClientExchange, SilentRunOfTheSampleHandsInToTheClient)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    SampleExam exam;
    ExamClient client(QString::fromLatin1(x.display()));
    ASSERT_TRUE(client.ready());
    // The sample is graded before anything is handed in, so the client waits up to 90 seconds.
    auto seen = std::async(std::launch::async, [&] { return client.serve(90000); });

    const NvscoreRun r =
        exam.run({exam.commandLine("4112999999010001", "0")}, QString::fromLatin1(x.display()));
    const ClientSaw saw = seen.get();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(saw.message, 2025);
    // Level 1, level 2 and total scores that grading the sample yields, behind the hand-in word.
    EXPECT_EQ(saw.clipboard, "交卷|30.6|42.|72.6");
}

// With a desktop a report run shows the report window; "showpingtime" 1 hands in after a second.
TEST(ExamClientExchange, ReportWindowHandsInToTheClientWhenShowPingTimeRunsOut)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    SampleExam exam;
    // Sets showpingtime to 1 in the exam's setup table, so the report window hands in after a
    // second without a user.
    Database::open(exam.root + "/sysdata/info.mdb")
        ->execute("update tbl_setup set c_fldvalue='1' where c_fldname='showpingtime'");
    ExamClient client(QString::fromLatin1(x.display()));
    ASSERT_TRUE(client.ready());
    auto seen = std::async(std::launch::async, [&] { return client.serve(90000); });

    const NvscoreRun r =
        exam.run({exam.commandLine("4112999999010001", "1")}, QString::fromLatin1(x.display()));
    const ClientSaw saw = seen.get();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    // In a report run the hand-in text goes to the window and client, not to standard output.
    EXPECT_FALSE(r.out.contains("交卷|")) << "the report is shown, not printed";
    EXPECT_EQ(saw.message, 2025);
    EXPECT_EQ(saw.clipboard, "交卷|30.6|42.|72.6");
}

TEST(ExamClientExchange, WithoutTheClientWindowTheHandInStillEnds)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    setenv("DISPLAY", x.display().constData(), 1);
    // No window titled NVScore exists on this fresh server, so the send must return, reporting the
    // display opened but no window and no text fetched.
    const ExamClientDelivery d = SendToExamClient("交卷|1.|2.|3.", 2025, 300);
    unsetenv("DISPLAY");
    EXPECT_TRUE(d.displayOpened);
    EXPECT_FALSE(d.windowFound);
    EXPECT_FALSE(d.textFetched);
}

} // namespace
} // namespace nv::test
