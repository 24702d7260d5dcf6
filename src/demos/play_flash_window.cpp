/*
 * Builds and runs the full-screen player dialog. build lays out the black movie area, the tool bar
 * and the question panel. It wires each button and the timer through forward, which calls one
 * PlayFlashController handler and then showState to copy the controller's fields onto the widgets.
 * startPlaying creates the backend and the controller for the stored file, fills the panel and
 * covers the screen; PlayFlash then runs the window modally. The panel is a separate frameless
 * tool window, so its place is kept in movie-area coordinates in panelAt_ and mapped to the screen
 * on every layout or drag.
 */
#include "demos/play_flash_window.h"

#include "platform/rich_text/rtf_reader.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTextBrowser>

namespace nv {

namespace {

// Converts twips to pixels at 15 per pixel, truncated: 50 twips are 3 pixels, and 4000 are 266.
constexpr int px(int twips) { return twips / 15; }

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

} // namespace

FrmPlayFlash::FrmPlayFlash(QString ksPath, QWidget* parent)
    : QDialog(parent), ksPath_(std::move(ksPath))
{
    setObjectName(QStringLiteral("FrmPlayFlash"));
    setWindowTitle(QStringLiteral("操作演示"));
    setAccessibleName(QStringLiteral("操作演示"));
    // WidgetDemoScreen::play creates this window on its stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
}

FrmPlayFlash::~FrmPlayFlash() = default;

void FrmPlayFlash::build()
{
    picView_ = new QWidget(this);
    picView_->setObjectName(QStringLiteral("PicView"));
    picView_->setAccessibleName(QStringLiteral("演示画面"));
    picView_->setAutoFillBackground(true);
    QPalette dark = picView_->palette();
    dark.setColor(QPalette::Window, Qt::black);
    picView_->setPalette(dark);

    frameTools_ = new QFrame(this);
    frameTools_->setObjectName(QStringLiteral("FrameTools"));
    frameTools_->setAccessibleName(QStringLiteral("工具栏"));
    frameTools_->setFrameShape(QFrame::StyledPanel);
    command1_ = Button(QStringLiteral("Command1"), QStringLiteral("显示题面"), frameTools_);
    cmdExit_ = Button(QStringLiteral("CmdExit"), QStringLiteral("退出"), frameTools_);
    cmdPlay_ = Button(QStringLiteral("CmdPlay"), QStringLiteral("播放"), frameTools_);
    cmdPause_ = Button(QStringLiteral("CmdPause"), QStringLiteral("暂停"), frameTools_);
    cmdStop_ = Button(QStringLiteral("CmdStop"), QStringLiteral("停止"), frameTools_);
    sliderProgress_ = new QSlider(Qt::Horizontal, frameTools_);
    sliderProgress_->setObjectName(QStringLiteral("SliderProgress"));
    sliderProgress_->setAccessibleName(QStringLiteral("播放进度"));
    sliderProgress_->setTracking(false); // one jump when the student lets go
    auto* tools = new QHBoxLayout(frameTools_);
    tools->setContentsMargins(6, 4, 6, 4);
    for (QPushButton* b : {command1_, cmdExit_, cmdPlay_, cmdPause_, cmdStop_})
        tools->addWidget(b);
    tools->addWidget(sliderProgress_, 1);

    // A window of its own above the player: both the web view and the video draw through their own
    // surfaces, which sibling widgets cannot cover reliably.
    picture1_ = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setAccessibleName(QStringLiteral("题面内容"));
    picture1_->setFrameShape(QFrame::Box);
    picture1_->setAutoFillBackground(true);
    picture1_->resize(420, 240);
    label1_ = new QLabel(QStringLiteral("题面内容"), picture1_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAccessibleName(QStringLiteral("题面内容"));
    label1_->setCursor(Qt::SizeAllCursor);
    image1_ = new QLabel(picture1_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setAccessibleName(QStringLiteral("题面图标"));
    image1_->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    command2_ = Button(QStringLiteral("Command2"), QStringLiteral("×"), picture1_);
    command2_->setAccessibleName(QStringLiteral("关闭题面"));
    command2_->setFixedSize(24, 22);
    richTextBox1_ = new QTextBrowser(picture1_);
    richTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
    richTextBox1_->setAccessibleName(QStringLiteral("题面"));
    auto* head = new QHBoxLayout;
    head->addWidget(image1_);
    head->addWidget(label1_, 1);
    head->addWidget(command2_);
    auto* panel = new QVBoxLayout(picture1_);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->addLayout(head);
    panel->addWidget(richTextBox1_, 1);
    picture1_->hide();
    // The filter makes the panel and both head labels drag handles; the text browser and the close
    // button are not filtered.
    picture1_->installEventFilter(this);
    label1_->installEventFilter(this);
    image1_->installEventFilter(this);

    // Every 500 ms while timerOn is set, the slider follows the movie's current frame.
    timerDispFrame_.setInterval(500);
    connect(&timerDispFrame_, &QTimer::timeout, this,
            [this] { forward(&PlayFlashController::TimerDispFrame_Timer); });
    connect(cmdPlay_, &QPushButton::clicked, this,
            [this] { forward(&PlayFlashController::CmdPlay_Click); });
    connect(cmdPause_, &QPushButton::clicked, this,
            [this] { forward(&PlayFlashController::CmdPause_Click); });
    connect(cmdStop_, &QPushButton::clicked, this,
            [this] { forward(&PlayFlashController::CmdStop_Click); });
    connect(command1_, &QPushButton::clicked, this,
            [this] { forward(&PlayFlashController::Command1_Click); });
    connect(command2_, &QPushButton::clicked, this,
            [this] { forward(&PlayFlashController::Command2_Click); });
    // Exit goes through reject, which ends in done, where the movie stops and the panel hides.
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(sliderProgress_, &QSlider::valueChanged, this, [this](int value) {
        // showing_ is set while showState pushes the range and value, so those changes are not
        // taken as the student's scroll. Without a controller there is no movie to seek.
        if (showing_ || !controller_)
            return;
        controller_->SliderProgress_Scroll(value);
        showState();
    });
}

void FrmPlayFlash::setPalyFileName(const QString& path)
{
    // An empty name or a missing file leaves the name empty, which startPlaying treats as nothing
    // to play.
    playFileName_ = !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void FrmPlayFlash::forward(void (PlayFlashController::*action)())
{
    if (!controller_)
        return;
    ((*controller_).*action)();
    showState();
}

void FrmPlayFlash::showState()
{
    // Only reached with a controller: forward and the slider handler check for one, and
    // startPlaying creates it before calling here.
    const PlayFlashController& c = *controller_;
    cmdPlay_->setEnabled(c.playEnabled);
    cmdPause_->setEnabled(c.pauseEnabled);
    cmdPause_->setText(c.pauseCaption);
    cmdPause_->setAccessibleName(c.pauseCaption);
    cmdPause_->setProperty("tag", c.pauseTag);
    cmdStop_->setEnabled(c.stopEnabled);
    command1_->setText(c.panelCaption);
    command1_->setAccessibleName(c.panelCaption);
    // The panel is moved before it is shown, so it appears at panelAt_ and not where it last
    // stood.
    placePanel();
    picture1_->setVisible(c.panelVisible);
    if (c.panelVisible)
        picture1_->raise();
    showing_ = true;
    // The range is set before the value so the new value is not clamped to the old range; a 0..0
    // range would turn any frame into 0.
    sliderProgress_->setRange(0, c.sliderMax);
    sliderProgress_->setValue(c.sliderValue);
    showing_ = false;
    // Starting the timer only when it is inactive keeps each click from restarting its 500 ms
    // interval.
    if (c.timerOn && !timerDispFrame_.isActive())
        timerDispFrame_.start();
    else if (!c.timerOn)
        timerDispFrame_.stop();
}

bool FrmPlayFlash::startPlaying()
{
    if (playFileName_.isEmpty())
        return false;
    setRichOrPlainText(*richTextBox1_->document(), PlayerQuestionText(questionTitle_, ksPath_));
    // The backend widget is a child of picView_. Movie must load the file before start, which
    // reads TotalFrames.
    control_ = CreateMovieControl(playFileName_, picView_);
    controller_ = std::make_unique<PlayFlashController>(*control_.movie);
    control_.movie->Movie(playFileName_);
    controller_->start();

    setWindowFlag(Qt::FramelessWindowHint, true);
    SetTopMost(this, true);
    const QRect screen =
        (this->screen() ? this->screen() : QApplication::primaryScreen())->geometry();
    setGeometry(screen);
    // The panel starts near the bottom left: on a screen 1080 pixels high it sits at x 3 and y
    // 1080 − 266 = 814.
    panelAt_ = QPoint(px(50), screen.height() - px(4000));
    showState();
    setModal(true);
    showFullScreen();
    layoutControls();
    return true;
}

void FrmPlayFlash::PlayFlash()
{
    if (!startPlaying()) {
        // With nothing to play, the window closes and PlayFlash returns at once without entering
        // the modal loop.
        close();
        return;
    }
    exec();
}

void FrmPlayFlash::done(int result)
{
    // The timer stops first so that no tick reads the movie after it has stopped.
    timerDispFrame_.stop();
    if (control_.movie)
        control_.movie->StopPlay();
    picture1_->hide(); // a window of its own: it does not go with the player by itself
    QDialog::done(result);
}

void FrmPlayFlash::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void FrmPlayFlash::layoutControls()
{
    if (!frameTools_)
        return;
    const int toolHeight = frameTools_->sizeHint().height();
    // The tool bar spans the bottom at its preferred height and leaves 6 pixels free at the right;
    // the movie area takes everything above it.
    frameTools_->setGeometry(0, height() - toolHeight, width() - px(100), toolHeight);
    picView_->setGeometry(0, 0, width(), height() - toolHeight);
    // There is no backend before startPlaying; once it exists, it sits 3 pixels inside each edge
    // of the black area.
    if (control_.widget)
        control_.widget->setGeometry(px(50), px(50), picView_->width() - px(100),
                                     picView_->height() - px(100));
    placePanel();
}

void FrmPlayFlash::placePanel()
{
    // panelAt_ is relative to picView_, and it is mapped to the screen because the panel is a
    // top-level window.
    picture1_->move(picView_->mapToGlobal(panelAt_));
    if (picture1_->isVisible())
        picture1_->raise();
}

bool FrmPlayFlash::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object pass to the base filter unchanged.
    if (watched != picture1_ && watched != label1_ && watched != image1_)
        return QDialog::eventFilter(watched, event);
    // Only the three mouse events below are QMouseEvents; the panel sees every other kind too.
    const auto mouseEvent = [event] { return static_cast<QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouseEvent()->button() == Qt::LeftButton) {
            dragging_ = true;
            // The press point is kept in panel coordinates, so the cursor keeps its place on the
            // panel during the drag.
            pressed_ = picture1_->mapFromGlobal(mouseEvent()->globalPosition().toPoint());
        }
        break;
    case QEvent::MouseMove:
        if (dragging_ && (mouseEvent()->buttons() & Qt::LeftButton)) {
            // Positions inside the panel as it was when pressed, as the panel's own events give
            // them.
            const QPoint now =
                mouseEvent()->globalPosition().toPoint() - picView_->mapToGlobal(panelAt_);
            // DraggedPanelPosition limits each axis on its own: an axis past its limit keeps its
            // old value while the other still moves.
            panelAt_ =
                DraggedPanelPosition(panelAt_, picture1_->size(), picView_->size(), pressed_, now);
            placePanel();
        }
        break;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    // Events are never consumed, so the panel and labels still get their own handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace nv
