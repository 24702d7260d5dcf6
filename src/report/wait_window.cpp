#include "report/wait_window.h"
#include "run/run_context.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace nv {

WaitWindow::WaitWindow(const RunContext& runState, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      runState_(runState), label1_(new QLabel(QStringLiteral("系统正在处理数据，请等待"), this)),
      label2_(new QLabel(this)), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Form1"));
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    QFont big = font();
    big.setPointSize(18);
    big.setBold(true);
    label1_->setFont(big);
    QFont small = font();
    small.setPointSize(12);
    label2_->setFont(small);
    for (QLabel* label : {label1_, label2_})
        label->setAlignment(Qt::AlignCenter);
    setCursor(Qt::ArrowCursor);
    timer_->setInterval(TickMs);
    connect(timer_, &QTimer::timeout, this, &WaitWindow::tick);
}

WaitWindow::~WaitWindow()
{
    releaseKeys();
    setBusy(false);
}

void WaitWindow::showWait()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    placeLabels();
    showFullScreen();
    raise();
    paintNow();
    timer_->start();
    if (runState_.inputs().LockSystemKeys && !keysLocked_) {
        grabKeyboard();
        keysLocked_ = true;
    }
}

void WaitWindow::setMessage(const QString& text)
{
    label2_->setText(text);
    placeLabels();
}

void WaitWindow::hideWait()
{
    timer_->stop();
    releaseKeys();
    hide();
}

void WaitWindow::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void WaitWindow::processEvents() { QCoreApplication::processEvents(); }

QString WaitWindow::caption() const { return label1_->text(); }

QString WaitWindow::message() const { return label2_->text(); }

void WaitWindow::tick()
{
    label1_->setText(QStringLiteral("正在处理 ") + runState_.inputs().StudentID
                     + QStringLiteral(" 数据") + QString(dots_, QLatin1Char('.')));
    if (++dots_ > MaxDots)
        dots_ = 0;
    placeLabels();
}

void WaitWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLabels();
}

// Label1 in the middle of the window; Label2 four label heights above the bottom. Both span the
// full width so a growing text stays centred and is never cut.
void WaitWindow::placeLabels()
{
    const int h1 = label1_->sizeHint().height();
    label1_->setGeometry(0, height() / 2 - h1 / 2, width(), h1);
    const int h2 = label2_->fontMetrics().height() + 4;
    label2_->setGeometry(0, height() - 4 * h2, width(), h2);
}

// The pass grades on this thread right after showing the window and lets events run only now
// and then: a window mapped but not yet painted would cover the screen with the display's bare
// background (black) until then, perhaps until the report replaces it. So the window waits, for a
// bounded time, until the display has exposed it and paints its text at once.
void WaitWindow::paintNow()
{
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < ExposeWaitMs) {
        QCoreApplication::processEvents();
        if (!(windowHandle() && windowHandle()->isExposed()))
            QThread::msleep(2);
    }
    repaint();
    QCoreApplication::processEvents(); // hands the painted picture to the display
}

void WaitWindow::releaseKeys()
{
    if (!keysLocked_)
        return;
    releaseKeyboard();
    keysLocked_ = false;
}

} // namespace nv
