/*
 * Keeps the player window's state as plain fields and drives a FlashMovie from the window's
 * clicks, slider and timer. Each handler changes the movie and the fields together, and the window
 * reads the fields afterwards. start must run after the movie is loaded, because it reads
 * TotalFrames for the slider range.
 */
#include "demos/play_flash_controller.h"

#include "demos/flash_movie.h"
#include "platform/rich_text/rtf_reader.h"

namespace nv {

namespace {
constexpr int kTwipsPerPixel = 15;
// Integer division truncates: 100 twips are 6 pixels, and 200 twips are 13.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
} // namespace

void PlayFlashController::start()
{
    movie_.Play();
    pauseTag = QStringLiteral("0");
    stopEnabled = true;
    playEnabled = false;
    sliderMax = movie_.TotalFrames();
    sliderValue = 0;
    timerOn = true;
}

void PlayFlashController::CmdPlay_Click()
{
    pauseTag = QStringLiteral("0");
    pauseCaption = QStringLiteral("暂停");
    pauseEnabled = true;
    stopEnabled = true;
    timerOn = true;
    playEnabled = false;
    movie_.Play();
}

void PlayFlashController::CmdPause_Click()
{
    // The tag decides, not the movie: tag "0" means playing, so this click pauses and the caption
    // offers "继续".
    if (pauseTag == u"0") {
        movie_.StopPlay();
        timerOn = false;
        pauseTag = QStringLiteral("1");
        pauseCaption = QStringLiteral("继续");
    } else {
        movie_.Play();
        timerOn = true;
        pauseTag = QStringLiteral("0");
        pauseCaption = QStringLiteral("暂停");
    }
}

void PlayFlashController::CmdStop_Click()
{
    movie_.StopPlay();
    movie_.GotoFrame(0);
    pauseEnabled = false;
    playEnabled = true;
    stopEnabled = false;
    timerOn = false;
    sliderValue = 0;
}

void PlayFlashController::TimerDispFrame_Timer()
{
    sliderValue = movie_.CurrentFrame();
    // The timer turns itself off at the last frame, so polling stops once the movie ends.
    if (movie_.CurrentFrame() >= movie_.TotalFrames())
        timerOn = false;
}

void PlayFlashController::SliderProgress_Scroll(int value)
{
    // The timer is held off during the jump so that a tick cannot overwrite sliderValue. A movie
    // that was playing resumes from the new frame.
    const bool timerWasOn = timerOn;
    timerOn = false;
    const bool wasPlaying = movie_.IsPlaying();
    // Values past the end are clamped: 900 with 600 frames goes to frame 600.
    sliderValue = value > movie_.TotalFrames() ? movie_.TotalFrames() : value;
    movie_.GotoFrame(sliderValue);
    if (wasPlaying)
        movie_.Play();
    timerOn = timerWasOn;
}

void PlayFlashController::Command1_Click()
{
    panelVisible = !panelVisible;
    panelCaption = panelVisible ? QStringLiteral("隐藏题面") : QStringLiteral("显示题面");
}

void PlayFlashController::Command2_Click()
{
    panelVisible = false;
    panelCaption = QStringLiteral("显示题面");
}

QPoint DraggedPanelPosition(QPoint panel, QSize panelSize, QSize area, QPoint pressed, QPoint now)
{
    QPoint to = panel;
    const int top = panel.y() + now.y() - pressed.y();
    // With an area 1080 high, the limit is 1074. A panel at y 800 dragged down 300 would reach
    // 1100, so y stays 800 while x may still move.
    if (top < area.height() - px(100) && top > -px(200))
        to.setY(top);
    const int left = panel.x() + now.x() - pressed.x();
    if (left <= area.width() - px(200) && left >= px(200) - panelSize.width())
        to.setX(left);
    return to;
}

QString PlayerQuestionText(const QString& questionTitle, const QString& ksPath)
{
    QString text = questionTitle;
    const qsizetype at = text.indexOf(QStringLiteral("%user%"));
    if (at < 0)
        return text;
    QString folder = ksPath;
    if (isRtf(text)) {
        // Inside RTF the folder is text: its backslashes and braces must not read as commands.
        QString escaped;
        for (const QChar c : ksPath) {
            if (c == u'\\' || c == u'{' || c == u'}')
                escaped += u'\\';
            if (c.unicode() > 127)
                escaped += QStringLiteral("\\u%1?").arg(static_cast<qint16>(c.unicode()));
            else
                escaped += c;
        }
        folder = escaped;
    }
    // Only the first "%user%" is replaced; 6 is its length.
    text.replace(at, 6, folder);
    return text;
}

} // namespace nv
