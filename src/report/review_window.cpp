/*
 * Builds the full-screen review window around a ReviewController and only shows and forwards.
 * Widgets are created once in build, and the rich text boxes are attached directly to the
 * controller's documents, so a load fills them without copying. After each load or move, reload
 * copies the position, record number and error caption into the head, rewinds every text box and
 * restarts Timer1, whose single shot decides whether "修改" shows. Handlers run through guarded, so
 * a ProgramExit thrown inside the controller closes the window and ends the report's run. Closing
 * by a button or the close box calls the controller's close once, through closeEvent.
 */
#include "report/review_window.h"
#include "run/program_exit.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace nv {

namespace {

constexpr int PanelWidth = 960; // picTotal, in pixels: fits a 1024 × 768 screen
constexpr int PanelHeight = 680;
// Index i of this table is cast straight to ReviewMove in build, so the order must stay 0
// Previous, 1 Next, 2 First, 3 Last; reordering either the table or the enum swaps what a button
// does.
const char* const MoveCaptions[] = {"上一题", "下一题", "第一题", "最后一题"};

// The parent widget owns the button and deletes it with itself. The object name is the lookup
// name, and the caption doubles as the accessible name.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    return button;
}

// Every label in the window uses this bold 10-point font, including Laltitle, whose text reload
// may later replace.
QLabel* Caption(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    label->setFont(QFont(QStringLiteral("宋体"), 10, QFont::Bold));
    return label;
}

// A rich-text box showing one of the controller's documents; links are not followed.
template <typename Box>
Box* TextBox(const QString& name, const QString& accessible, QTextDocument& document, bool readOnly,
             QWidget* parent)
{
    // The box shows the controller's document instead of its own. Because the box is not the
    // document's parent, it does not own it, which is why the destructor deletes picTotal_ before
    // the controller goes.
    auto* box = new Box(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setDocument(&document);
    box->setReadOnly(readOnly);
    return box;
}

} // namespace

// Only ProgramExit is caught; other exceptions pass on to the caller. closed_ is set first, so the
// closeEvent raised by close() skips controller_.close(). Deletion on close is deferred, so
// report_ can still be used for endRun afterwards.
template <typename F>
void ReviewWindow::guarded(F&& handler)
{
    try {
        handler();
    } catch (const ProgramExit& exit) {
        closed_ = true;
        close();
        report_.endRun(exit.code);
    }
}

// controller_ is declared after report_ and before the widgets, so its documents exist when build
// attaches the text boxes. The timer is single-shot at 10 ms, so button visibility is settled
// once, shortly after each reload, and is not polled.
ReviewWindow::ReviewWindow(ReviewReport& report, ReviewSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(report), controller_(report, std::move(setup))
{
    setObjectName(QStringLiteral("frmLiLun"));
    setWindowTitle(QStringLiteral("题面和评分约定"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(10);
    connect(timer1_, &QTimer::timeout, this,
            [this] { modif_->setVisible(controller_.mediaButtonVisible()); });
}

// The text boxes show the controller's documents: they go before the controller does.
ReviewWindow::~ReviewWindow() { delete picTotal_; }

void ReviewWindow::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    QMenu* view = menuBar->addMenu(QStringLiteral("视图(&V)"));
    QAction* menuC = view->addAction(QStringLiteral("评分约定/评析切换"));
    menuC->setObjectName(QStringLiteral("menuC"));
    // Both panels' documents are already filled by the last load, so switching only changes which
    // panel is visible and needs no reload.
    connect(menuC, &QAction::triggered, this, [this] {
        controller_.switchPanel();
        showPanel();
    });
    menuBar->setAccessibleName(QStringLiteral("菜单"));
    outer->setMenuBar(menuBar);

    // picTotal is a child of the window but is not in the outer layout, which holds only the menu
    // bar. centrePanel sizes and places it by hand on every resize.
    picTotal_ = new QWidget(this);
    picTotal_->setObjectName(QStringLiteral("picTotal"));
    picTotal_->resize(PanelWidth, PanelHeight);
    auto* grid = new QGridLayout(picTotal_);
    grid->setContentsMargins(8, 8, 8, 8);

    auto* head = new QHBoxLayout;
    head->addWidget(Caption(QStringLiteral("LblRecno"), QStringLiteral("题号:"), picTotal_));
    txtRecno_ = new QLineEdit(picTotal_);
    txtRecno_->setObjectName(QStringLiteral("txtRecno"));
    txtRecno_->setAccessibleName(QStringLiteral("题号"));
    txtRecno_->setReadOnly(true);
    txtRecno_->setFixedWidth(90);
    head->addWidget(txtRecno_);
    head->addWidget(Caption(QStringLiteral("LblText1"), QStringLiteral("记录号:"), picTotal_));
    text1_ = new QLineEdit(picTotal_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(QStringLiteral("记录号"));
    text1_->setReadOnly(true);
    text1_->setFixedWidth(90);
    head->addWidget(text1_);
    head->addStretch();
    grid->addLayout(head, 0, 0);

    grid->addWidget(Caption(QStringLiteral("LblFace"), QStringLiteral("题  面:"), picTotal_), 1, 0);
    rtfFace_ = TextBox<QTextBrowser>(QStringLiteral("rtfFace"), QStringLiteral("题面"),
                                     controller_.face(), true, picTotal_);
    rtfFace_->setOpenLinks(false);
    grid->addWidget(rtfFace_, 2, 0);
    // This text stays as the default caption whenever the controller gives an empty error caption
    // (see reload).
    laltitle_ = Caption(QStringLiteral("Laltitle"), QStringLiteral("错误信息："), picTotal_);
    grid->addWidget(laltitle_, 3, 0);
    rtfError_ = TextBox<QTextBrowser>(QStringLiteral("rtfError"), QStringLiteral("错误信息"),
                                      controller_.error(), true, picTotal_);
    rtfError_->setOpenLinks(false);
    grid->addWidget(rtfError_, 4, 0);

    // The convention panel with its own moves, save, "修改" and exit; the analysis panel with
    // the twin buttons.
    auto panel = [this](const QString& name, const QString& caption) {
        auto* pic = new QWidget(picTotal_);
        pic->setObjectName(name);
        auto* layout = new QVBoxLayout(pic);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Caption(name + QStringLiteral("Caption"), caption, pic));
        return std::make_pair(pic, layout);
    };
    auto [ans, ansLayout] = panel(QStringLiteral("picAns"), QStringLiteral("评分约定:"));
    picAns_ = ans;
    rtfAnalysis_ = TextBox<QTextEdit>(QStringLiteral("rtfAnalysis"), QStringLiteral("评分约定"),
                                      controller_.convention(), false, picAns_);
    ansLayout->addWidget(rtfAnalysis_, 1);
    auto* ansButtons = new QHBoxLayout;
    auto [ping, pingLayout] = panel(QStringLiteral("picPing"), QStringLiteral("评  析:"));
    picPing_ = ping;
    txtPingXi_ = TextBox<QTextBrowser>(QStringLiteral("txtPingXi"), QStringLiteral("评析"),
                                       controller_.analysis(), true, picPing_);
    txtPingXi_->setOpenLinks(false);
    pingLayout->addWidget(txtPingXi_, 1);
    auto* pingButtons = new QHBoxLayout;
    // Both panels get the same four moves with the same captions, so a move works whichever panel
    // is showing.
    for (int i = 0; i < 4; ++i) {
        const QString caption = QString::fromUtf8(MoveCaptions[i]);
        command1_[i] = Button(QStringLiteral("Command1_%1").arg(i), caption, picAns_);
        cmdP_[i] = Button(QStringLiteral("cmdP_%1").arg(i), caption, picPing_);
        ansButtons->addWidget(command1_[i]);
        pingButtons->addWidget(cmdP_[i]);
        for (QPushButton* b : {command1_[i], cmdP_[i]})
            connect(b, &QPushButton::clicked, this, [this, i] {
                // The reload that follows runs even when guarded has caught an exit; the widgets
                // still exist then, because deletion waits for the event loop.
                guarded([&] { controller_.move(static_cast<ReviewMove>(i)); });
                reload();
            });
    }
    ansButtons->addStretch();
    pingButtons->addStretch();
    cmdOk_ = Button(QStringLiteral("cmdOk"), QStringLiteral("保存"), picAns_);
    // The button is not shown or hidden here; Timer1's timeout sets its visibility after each
    // reload.
    modif_ = Button(QStringLiteral("modif"), QStringLiteral("修改"), picAns_);
    exit_ = Button(QStringLiteral("exit"), QStringLiteral("退出"), picAns_);
    cmdMedi_ = Button(QStringLiteral("cmdMedi"), QStringLiteral("多媒体讲解"), picPing_);
    cmdExit_ = Button(QStringLiteral("cmdExit"), QStringLiteral("退出"), picPing_);
    for (QPushButton* b : {cmdOk_, modif_, exit_})
        ansButtons->addWidget(b);
    for (QPushButton* b : {cmdMedi_, cmdExit_})
        pingButtons->addWidget(b);
    ansLayout->addLayout(ansButtons);
    pingLayout->addLayout(pingButtons);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { guarded([&] { controller_.save(); }); });
    for (QPushButton* b : {modif_, cmdMedi_})
        connect(b, &QPushButton::clicked, this,
                [this] { guarded([&] { controller_.runMedia(); }); });
    // These buttons close through QWidget::close, so they take the same path as the close box,
    // through closeEvent.
    for (QPushButton* b : {exit_, cmdExit_})
        connect(b, &QPushButton::clicked, this, &QWidget::close);
    // Both panels share grid cell (5,0); showPanel keeps exactly one of them visible.
    grid->addWidget(picAns_, 5, 0);
    grid->addWidget(picPing_, 5, 0);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(4, 2);
    grid->setRowStretch(5, 3);
    // The first call matches the controller's starting panel, Convention.
    showPanel();
}

// reload runs even if the load was cut short, so the head shows whatever the controller holds. The
// geometry is set to the screen before going full screen, so centrePanel sees the final size.
void ReviewWindow::open()
{
    guarded([&] { controller_.load(); });
    reload();
    if (const QScreen* s = screen())
        setGeometry(s->geometry());
    showFullScreen();
    centrePanel();
}

void ReviewWindow::reload()
{
    txtRecno_->setText(controller_.position());
    text1_->setText(controller_.recNo());
    // An empty caption from the controller keeps the text already on the label, instead of
    // blanking it.
    laltitle_->setText(controller_.errorCaption().isEmpty() ? laltitle_->text()
                                                            : controller_.errorCaption());
    laltitle_->setAccessibleName(laltitle_->text());
    // Every area from its beginning (pasting leaves the copy scrolled to its end).
    for (QTextEdit* box : {static_cast<QTextEdit*>(rtfFace_), static_cast<QTextEdit*>(rtfError_),
                           rtfAnalysis_, static_cast<QTextEdit*>(txtPingXi_)})
        box->moveCursor(QTextCursor::Start);
    // Restarting the timer makes it fire once, 10 ms after this reload, with the newly loaded
    // media name.
    timer1_->start();
}

void ReviewWindow::showPanel()
{
    const bool convention = controller_.panel() == ReviewPanel::Convention;
    picAns_->setVisible(convention);
    picPing_->setVisible(!convention);
}

// The panel keeps its design size where the screen has room for it and shrinks to the screen
// where it has not.
void ReviewWindow::centrePanel()
{
    // The menu bar's height is kept clear at the top. Example: on a 1024 × 768 window with a
    // 22-pixel menu, the panel is 960 × 680 at (32, 44); on 800 × 600 it becomes 800 × 578 at (0,
    // 22).
    const int top = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
    picTotal_->resize(std::min(PanelWidth, width()), std::min(PanelHeight, height() - top));
    picTotal_->move((width() - picTotal_->width()) / 2,
                    std::max(top, (height() - picTotal_->height()) / 2));
}

void ReviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centrePanel();
}

// closed_ makes sure the controller is closed at most once; it is already set when guarded closed
// the window. The event is always accepted, so closing cannot be refused.
void ReviewWindow::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        controller_.close();
    }
    event->accept();
}

} // namespace nv
