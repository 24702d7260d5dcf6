// The player's decisions (buttons, timer, slider, question panel) and the movie header reader.
#include "demos/flash_movie.h"
#include "demos/play_flash_controller.h"
#include "demos/play_flash_window.h"
#include "demos/swf_builder.h"
#include "demos/swf_header.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// A movie whose frames advance when the test says time has passed, as the Flash control's do.
class SteppedMovie : public FlashMovie {
public:
    explicit SteppedMovie(int total) : total_(total) {}
    void Movie(const QString&) override {}
    void Play() override { playing_ = true; }
    void StopPlay() override { playing_ = false; }
    // Clamps the frame to 0..total but records the frame as requested. Because of that, a test
    // sees whether the controller clamped first.
    void GotoFrame(int frame) override
    {
        frame_ = std::clamp(frame, 0, total_);
        gotos.push_back(frame);
    }
    int TotalFrames() const override { return total_; }
    int CurrentFrame() const override { return frame_; }
    bool IsPlaying() const override { return playing_; }
    // Stands for time passing: frames move only while playing and stop at the total.
    void advance(int frames)
    {
        if (playing_)
            frame_ = std::min(total_, frame_ + frames);
    }
    std::vector<int> gotos;

private:
    int total_;
    int frame_ = 0;
    bool playing_ = false;
};

// After start the slider covers every frame, only pause and stop are enabled, the timer runs and
// the pause tag is "0".
TEST(PlayFlashController, StartPlaysWithSliderOverAllFrames)
{
    SteppedMovie movie(120);
    PlayFlashController c(movie);
    c.start();
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_EQ(c.sliderMax, 120);
    EXPECT_FALSE(c.playEnabled);
    EXPECT_TRUE(c.pauseEnabled);
    EXPECT_TRUE(c.stopEnabled);
    EXPECT_TRUE(c.timerOn);
    EXPECT_EQ(c.pauseTag, QStringLiteral("0"));
}

// Pausing stops the movie, so advancing 10 frames while paused leaves it at 30. Continuing resumes
// from 30 without any GotoFrame, and 5 more frames give 35.
TEST(PlayFlashController, PauseAndContinueKeepThePosition)
{
    SteppedMovie movie(120);
    PlayFlashController c(movie);
    c.start();
    movie.advance(30);
    c.TimerDispFrame_Timer();
    EXPECT_EQ(c.sliderValue, 30);
    c.CmdPause_Click();
    EXPECT_EQ(c.pauseCaption, QStringLiteral("继续"));
    EXPECT_EQ(c.pauseTag, QStringLiteral("1"));
    EXPECT_FALSE(c.timerOn);
    movie.advance(10); // time passes while paused
    EXPECT_EQ(movie.CurrentFrame(), 30);
    c.CmdPause_Click();
    EXPECT_EQ(c.pauseCaption, QStringLiteral("暂停"));
    EXPECT_EQ(c.pauseTag, QStringLiteral("0"));
    EXPECT_TRUE(c.timerOn);
    EXPECT_TRUE(movie.IsPlaying());
    movie.advance(5);
    c.TimerDispFrame_Timer();
    EXPECT_EQ(c.sliderValue, 35);
    EXPECT_TRUE(movie.gotos.empty());
}

// Stop returns to frame 0 and leaves only Play enabled. Play then turns Pause and Stop back on.
TEST(PlayFlashController, StopGoesToFrameZeroAndOnlyPlayIsEnabled)
{
    SteppedMovie movie(120);
    PlayFlashController c(movie);
    c.start();
    movie.advance(50);
    c.TimerDispFrame_Timer();
    c.CmdStop_Click();
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_EQ(movie.CurrentFrame(), 0);
    EXPECT_EQ(c.sliderValue, 0);
    EXPECT_TRUE(c.playEnabled);
    EXPECT_FALSE(c.pauseEnabled);
    EXPECT_FALSE(c.stopEnabled);
    EXPECT_FALSE(c.timerOn);
    c.CmdPlay_Click();
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_FALSE(c.playEnabled);
    EXPECT_TRUE(c.pauseEnabled);
    EXPECT_TRUE(c.stopEnabled);
}

// The controller clamps 500 to 120 itself, since GotoFrame recorded 120. A movie that was playing
// keeps playing, while after a pause a scroll to 40 moves the frame without starting it.
TEST(PlayFlashController, SliderBeyondTheEndGoesToTheLastFrame)
{
    SteppedMovie movie(120);
    PlayFlashController c(movie);
    c.start();
    c.SliderProgress_Scroll(500);
    EXPECT_EQ(c.sliderValue, 120);
    EXPECT_EQ(movie.gotos, std::vector<int>{120});
    EXPECT_TRUE(movie.IsPlaying()); // it was playing, so it plays on
    EXPECT_TRUE(c.timerOn);

    c.CmdPause_Click();
    c.SliderProgress_Scroll(40);
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_FALSE(c.timerOn);
    EXPECT_EQ(movie.CurrentFrame(), 40);
}

// With 20 frames, the timer stays on at frame 19. Advancing 5 more stops at 20, the last frame,
// and that turns the timer off.
TEST(PlayFlashController, TimerStopsAtTheLastFrame)
{
    SteppedMovie movie(20);
    PlayFlashController c(movie);
    c.start();
    movie.advance(19);
    c.TimerDispFrame_Timer();
    EXPECT_TRUE(c.timerOn);
    movie.advance(5);
    c.TimerDispFrame_Timer();
    EXPECT_EQ(c.sliderValue, 20);
    EXPECT_FALSE(c.timerOn);
}

// Command1 shows the panel and Command2 hides it, and the caption switches between show and hide
// to match.
TEST(PlayFlashController, QuestionPanelSwitch)
{
    SteppedMovie movie(1);
    PlayFlashController c(movie);
    EXPECT_FALSE(c.panelVisible);
    EXPECT_EQ(c.panelCaption, QStringLiteral("显示题面"));
    c.Command1_Click();
    EXPECT_TRUE(c.panelVisible);
    EXPECT_EQ(c.panelCaption, QStringLiteral("隐藏题面"));
    c.Command2_Click();
    EXPECT_FALSE(c.panelVisible);
    EXPECT_EQ(c.panelCaption, QStringLiteral("显示题面"));
}

// The panel moves by the pointer's offset from the press: at + (now − pressed). For example, (10,
// −103) gives y = 100 − 113 = −13, which breaks the top limit. Any move that breaks a limit on
// either axis leaves the panel at (100, 100).
TEST(PlayFlashController, PanelDragLimits)
{
    // Movie area 800 x 600 px; panel 300 x 200 px at (100, 100), pressed at (10, 10).
    const QSize area(800, 600);
    const QSize panel(300, 200);
    const QPoint at(100, 100);
    const QPoint pressed(10, 10);
    struct Case {
        QPoint now;
        QPoint expected;
    } cases[] = {
        {{60, 40}, {150, 130}},    // inside: follows the pointer
        {{10, -93}, {100, -3}},    // top −3 px
        {{10, -102}, {100, -12}},  // −12 px > −200 twips (−13 px)
        {{10, -103}, {100, 100}},  // −13 px: refused
        {{10, 503}, {100, 593}},   // 593 < 600 − 100 twips (594)
        {{10, 504}, {100, 100}},   // 594: refused
        {{697, 10}, {787, 100}},   // left 787 ≤ 800 − 200 twips (787)
        {{698, 10}, {100, 100}},   // 788: refused
        {{-377, 10}, {-287, 100}}, // −287 ≥ 13 − 300
        {{-378, 10}, {100, 100}},  // −288: refused
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedPanelPosition(at, panel, area, pressed, c.now), c.expected)
            << c.now.x() << "," << c.now.y();
}

TEST(PlayFlashController, StudentFolderReplacesTheFirstUserMark)
{
    EXPECT_EQ(
        PlayerQuestionText(QStringLiteral("打开%user%下的%user%"), QStringLiteral("/home/ks")),
        QStringLiteral("打开/home/ks下的%user%"));
    // In RTF the folder stays text.
    EXPECT_EQ(PlayerQuestionText(QStringLiteral("{\\rtf1 %user%}"), QStringLiteral("C:\\考生\\")),
              QStringLiteral("{\\rtf1 C:\\\\\\u-32765?\\u29983?\\\\}"));
}

// A path to a missing file leaves PlayFileName empty. PlayFlash then returns without showing the
// window or creating a movie.
TEST(FrmPlayFlash, MissingMovieClosesAtOnce)
{
    FrmPlayFlash w(QStringLiteral("/tmp"));
    w.setPalyFileName(QStringLiteral("/nonexistent/1702.Swf"));
    EXPECT_EQ(w.PlayFileName(), QString());
    w.PlayFlash(); // returns at once: no event loop runs
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.movie(), nullptr);
}

// Every named widget except Qt's internal "qt_" children must carry an accessible name, not only
// the five buttons.
TEST(FrmPlayFlash, WidgetsCarryTheirCaptions)
{
    FrmPlayFlash w(QStringLiteral("/tmp"));
    for (const char* name : {"Command1", "CmdExit", "CmdPlay", "CmdPause", "CmdStop"}) {
        auto* b = w.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->accessibleName().isEmpty()) << name;
    }
    for (QWidget* child : w.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_")) {
            EXPECT_FALSE(child->accessibleName().isEmpty()) << child->objectName().toStdString();
        }
    }
}

// Builds uncompressed, zlib and LZMA movies. The header's length always equals the uncompressed
// movie's size, which is the same for all three forms.
TEST(SwfHeader, ReadsAllThreeForms)
{
    QTemporaryDir dir;
    struct Case {
        char compression;
        double rate;
        int frames;
    } cases[] = {{'F', 12, 36}, {'C', 24.5, 250}, {'Z', 30, 1000}};
    for (const Case& c : cases) {
        SwfRecipe recipe;
        recipe.compression = c.compression;
        recipe.frameRate = c.rate;
        recipe.frames = c.frames;
        const QString path = dir.filePath(QStringLiteral("m%1.swf").arg(c.compression));
        WriteSwf(path, recipe);
        const auto h = ReadSwfHeader(path);
        ASSERT_TRUE(h) << c.compression;
        EXPECT_EQ(h->compression, c.compression);
        EXPECT_EQ(h->version, 8);
        EXPECT_EQ(h->frameCount, c.frames);
        EXPECT_DOUBLE_EQ(h->frameRate, c.rate);
        EXPECT_EQ(h->fileLength,
                  static_cast<quint32>(BuildSwf({.frameRate = c.rate, .frames = c.frames}).size()));
    }
}

// A GIF signature is refused with the not-a-Flash-movie message. A compressed movie cut to 10
// bytes is refused, and so is a file that does not exist.
TEST(SwfHeader, RefusesWhatIsNotAMovie)
{
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("x.swf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a not a movie");
    f.close();
    EXPECT_FALSE(ReadSwfHeader(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是 Flash 动画")));
    QByteArray broken = BuildSwf({.compression = 'C'});
    broken.truncate(10);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(broken);
    f.close();
    EXPECT_FALSE(ReadSwfHeader(path, &error));
    EXPECT_FALSE(ReadSwfHeader(dir.filePath(QStringLiteral("none.swf")), &error));
}

} // namespace
} // namespace nv::test
