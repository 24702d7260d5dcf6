// Plays movies in the real player window on the X server of $DISPLAY and reports what a student
// would see, for the player's screen test. For each movie given: waits until it shows, saves a
// picture of the screen (<out>/<n>.png) and one with the question panel (<out>/<n>-panel.png),
// then pauses, continues and stops it, printing lines "key=value".
//   nv_demo_player_probe <out folder> <movie>...
#include "demos/flash_movie.h"
#include "demos/play_flash_window.h"
#include "demos/ruffle_movie.h"
#include "platform/address_sanitizer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QTimer>

using namespace nv;

#if NV_ADDRESS_SANITIZER
// QtWebEngine's own Chromium frees an object through a pointer to a smaller type when the web
// view goes (inside ~WebContentsAdapter, allocated and freed in libQt6WebEngineCore alone): not
// ours to mend, so the sanitizer build's probe does not check new and delete sizes. Everything
// else AddressSanitizer checks stays on (ASAN_OPTIONS adds to these).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool enabled(FrmPlayFlash& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled();
}

void click(FrmPlayFlash& w, const char* name)
{
    w.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    settle(100);
}

} // namespace

int main(int argc, char** argv)
{
    PrepareFlashBackend();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << "usage: nv_demo_player_probe <out folder> <movie>...\n";
        return args.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    QTextStream out(stdout);
    for (int i = 2; i < args.size(); ++i) {
        const QString tag = QString::number(i - 1);
        FrmPlayFlash w(QStringLiteral("/home/student/ks"));
        w.setPalyFileName(args[i]);
        w.setQuestionTitle(
            QStringLiteral("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}"
                           "\\f0\\fs28 \\u35831?\\u25171?\\u24320?%user%\\u20013?\\u30340?"
                           "\\u25991?\\u26723?\\u12290?\\par}"));
        if (!w.startPlaying()) {
            out << tag << ".started=0\n";
            continue;
        }
        QElapsedTimer waited;
        waited.start();
        if (auto* ruffle = qobject_cast<RuffleMovie*>(w.movieWidget())) {
            while (!ruffle->pageReady() && waited.elapsed() < 60000)
                settle(50);
            out << tag << ".ready=" << (ruffle->pageReady() ? 1 : 0) << "\n";
        }
        settle(1500);
        out << tag << ".startMs=" << waited.elapsed() << "\n";
        out << tag << ".TotalFrames=" << w.movie()->TotalFrames() << "\n";
        out << tag << ".playing=" << (w.movie()->IsPlaying() ? 1 : 0) << "\n";
        // The screen as the X server holds it; the first picture of a window can lag its painting.
        QImage shot;
        for (int tries = 0; tries < 20; ++tries) {
            shot = QApplication::primaryScreen()->grabWindow(0).toImage();
            // Black (nothing yet) and white (an empty page) are not a movie's picture.
            if (shot.pixelColor(shot.width() / 2, shot.height() / 2).hsvSaturation() > 60)
                break;
            settle(250);
        }
        out << tag << ".shownMs=" << waited.elapsed() << "\n";
        shot.save(args[1] + u'/' + tag + QStringLiteral(".png"));
        click(w, "Command1");
        settle(300);
        QApplication::primaryScreen()->grabWindow(0).save(args[1] + u'/' + tag
                                                          + QStringLiteral("-panel.png"));
        click(w, "CmdPause");
        const int paused = w.movie()->CurrentFrame();
        settle(600);
        out << tag << ".pausedFrameKept=" << (w.movie()->CurrentFrame() == paused ? 1 : 0) << "\n";
        click(w, "CmdPause");
        settle(600);
        out << tag << ".advancedAfterContinue=" << (w.movie()->CurrentFrame() > paused ? 1 : 0)
            << "\n";
        click(w, "CmdStop");
        settle(800);
        out << tag << ".frameAfterStop=" << w.movie()->CurrentFrame() << "\n";
        out << tag << ".onlyPlayEnabled="
            << (enabled(w, "CmdPlay") && !enabled(w, "CmdPause") && !enabled(w, "CmdStop") ? 1 : 0)
            << "\n";
        out.flush();
        w.close();
        settle(200);
    }
    return 0;
}
