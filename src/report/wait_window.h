// The wait window frmWait: covers the screen, top-most, while the grading pass runs external
// grader programs, with moving dots after the ticket number (Label1, every 200 ms) and the pass's
// progress text (Label2). It is the ProgressSink the pass talks to.
//
// System keys: when the run state's LockSystemKeys is true the window grabs the keyboard while it
// is shown (on X11 an XGrabKeyboard through Qt, which keeps the window manager's task-switching
// keys from other windows) and releases it on hide. This is best effort: a refused grab is ignored.
#pragma once
#include "grading/progress_sink.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace nv {

class RunContext;

class WaitWindow : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    static constexpr int TickMs = 200;
    static constexpr int MaxDots = 6;
    // The longest wait for the display to expose the window before it paints its text.
    static constexpr int ExposeWaitMs = 500;

    // Reads StudentID and LockSystemKeys of the run state when shown and on every tick.
    explicit WaitWindow(const RunContext& runState, QWidget* parent = nullptr);
    ~WaitWindow() override;

    void showWait() override;
    void setMessage(const QString& text) override;
    void hideWait() override;
    void setBusy(bool busy) override;
    void processEvents() override;

    QString caption() const; // Label1
    QString message() const; // Label2
    bool keysLocked() const { return keysLocked_; }
    QTimer* timer() const { return timer_; }

public slots:
    // One step of the animation: "正在处理 " & StudentID & " 数据" & the dots, then the next count.
    void tick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLabels();
    void paintNow();
    void releaseKeys();

    const RunContext& runState_;
    QLabel* label1_;
    QLabel* label2_;
    QTimer* timer_;
    int dots_ = 0;
    bool keysLocked_ = false;
    bool busy_ = false;
};

} // namespace nv
