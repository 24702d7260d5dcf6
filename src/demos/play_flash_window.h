// FrmPlayFlash: the full-screen, top-most modal window that plays one demonstration movie with
// "播放", "暂停"/"继续", "停止", "退出", a position slider, and the question text in a panel the
// student can drag over the movie. Decisions are in PlayFlashController; this shows them.
#pragma once
#include "demos/flash_movie.h"
#include "demos/play_flash_controller.h"

#include <QDialog>
#include <QFrame>
#include <QTimer>
#include <memory>

class QLabel;
class QPushButton;
class QSlider;
class QTextBrowser;

namespace nv {

class FrmPlayFlash : public QDialog {
    Q_OBJECT
public:
    explicit FrmPlayFlash(QString ksPath, QWidget* parent = nullptr);
    ~FrmPlayFlash() override;

    QString PlayFileName() const { return playFileName_; }
    // A path (native) that is not an existing file is stored as the empty text.
    void setPalyFileName(const QString& path);
    QString QuestionTitle() const { return questionTitle_; }
    void setQuestionTitle(const QString& rich) { questionTitle_ = rich; }

    // Plays PlayFileName; returns when the window is closed (at once when the name is empty).
    void PlayFlash();
    // PlayFlash without waiting: the window is shown and playing (tests, screenshots).
    bool startPlaying();

    FlashMovie* movie() const { return control_.movie; }
    QWidget* movieWidget() const { return control_.widget; }
    QWidget* questionPanel() const { return picture1_; }
    const PlayFlashController* controller() const { return controller_.get(); }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void layoutControls();
    void showState();
    void forward(void (PlayFlashController::*action)());
    void placePanel(); // the question panel at panelAt_ over the movie area

    QString ksPath_;
    QString playFileName_;
    QString questionTitle_;
    MovieControl control_;
    std::unique_ptr<PlayFlashController> controller_;
    bool showing_ = false; // the slider is being set from the state, not by the student
    QPoint pressed_;
    QPoint panelAt_; // the question panel's place in the movie area
    bool dragging_ = false;

    QWidget* picView_ = nullptr;
    QFrame* frameTools_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QPushButton* cmdPlay_ = nullptr;
    QPushButton* cmdPause_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QSlider* sliderProgress_ = nullptr;
    QFrame* picture1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* image1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QTextBrowser* richTextBox1_ = nullptr;
    QTimer timerDispFrame_;
};

} // namespace nv
