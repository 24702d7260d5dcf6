// The decisions of the demonstration player window: what each button does to the movie, which
// buttons are enabled, the pause button's caption and tag, the position timer and slider, the
// question panel's switch and its drag limits. The window shows this state and forwards clicks.
#pragma once
#include <QPoint>
#include <QSize>
#include <QString>

namespace nv {

class FlashMovie;

class PlayFlashController {
public:
    explicit PlayFlashController(FlashMovie& movie) : movie_(movie) {}

    // The movie is loaded: play it; pause tag "0", stop enabled, play disabled, slider 0 to
    // TotalFrames, timer on.
    void start();
    void CmdPlay_Click();
    void CmdPause_Click();
    void CmdStop_Click();
    void TimerDispFrame_Timer();
    // The student moved the slider to value.
    void SliderProgress_Scroll(int value);
    void Command1_Click(); // shows or hides the question panel
    void Command2_Click(); // hides it

    bool playEnabled = false;
    bool pauseEnabled = true;
    bool stopEnabled = true;
    QString pauseCaption = QStringLiteral("暂停");
    QString pauseTag = QStringLiteral("0");
    bool timerOn = false;
    int sliderMax = 0;
    int sliderValue = 0;
    bool panelVisible = false;
    QString panelCaption = QStringLiteral("显示题面");

private:
    FlashMovie& movie_;
};

// Where a dragged question panel goes (all in pixels): the panel at `panel` with size
// panelSize inside a movie area of size area, pressed at `pressed` and now at `now` (both inside
// the panel). Each coordinate moves only when it stays inside its limit: top below
// area height − 100 twips and above −200 twips, left at most area width − 200 twips and at least
// 200 twips − panel width.
QPoint DraggedPanelPosition(QPoint panel, QSize panelSize, QSize area, QPoint pressed, QPoint now);

// The question text for the panel: the first "%user%" becomes the student's exam folder.
QString PlayerQuestionText(const QString& questionTitle, const QString& ksPath);

} // namespace nv
