/*
 * Builds and runs the score report window: the question list on the left, a vertical splitter with
 * the question text and the choice/error box on the right, and a bottom bar with the score bar,
 * summary labels, status line and buttons. Buttons, menus, keys and mouse events all go through
 * guarded handlers to the window's own actions, which mirror ReportController's decisions directly
 * on the widgets. setPass must come before load, and load keeps the pass's result in result_ for a
 * later hand-in or upload. leave and finish share finished_, so after the run ends, further
 * leaving does nothing and finished is emitted at most once.
 */
#include "report/report_window.h"
#include "grading/grading_pass.h"
#include "grading/question_list_model.h"
#include "platform/run_error.h"
#include "report/question_grid.h"
#include "report/score_bar.h"
#include "run/program_exit.h"
#include "ui/window_placement.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace nv {

namespace {

// Sizes are given in twips and turned into pixels by integer division, for example px(375) = 25
// and px(9600) = 640.
constexpr int TwipsPerPixel = 15;
constexpr int px(int twips) { return twips / TwipsPerPixel; }
constexpr int MinimumWidthTwips = 9600;
// Low enough to shrink the window below its design height, high enough that the question text
// and the choice area each keep a few lines and the score bar stays whole.
constexpr int MinimumHeightTwips = 5400;
// A margin of 600 twips is 40 pixels.
constexpr int SplitterMarginTwips = 600; // a splitter stops this far from either edge
constexpr int ScreenWidthTwips = 10200;

QLabel* SummaryLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(QFont(QStringLiteral("宋体"), 10));
    return label;
}

QPushButton* Button(const QString& name, const QString& caption, int widthTwips, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(px(widthTwips));
    // Buttons are 25 + 2 = 27 pixels high.
    button->setFixedHeight(px(375) + 2);
    return button;
}

// A read-only rich-text box (RtfTitle, RtfChoice); links are not followed.
QTextBrowser* RichBox(const QString& name, QWidget* parent)
{
    auto* box = new QTextBrowser(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setOpenLinks(false);
    return box;
}

} // namespace

ReportWindow::ReportWindow(ReportSetup setup, ReportActions& actions,
                           std::unique_ptr<ReportTimer> autoClose, QWidget* parent)
    : QMainWindow(parent), setup_(std::move(setup)), actions_(actions),
      autoClose_(autoClose ? std::move(autoClose) : makeQtReportTimer())
{
    setObjectName(QStringLiteral("frmgrade"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mainSplitter_ = new QSplitter(Qt::Horizontal, central);
    mainSplitter_->setObjectName(QStringLiteral("PicLeftRight"));
    mainSplitter_->setChildrenCollapsible(false);
    mainSplitter_->setStyleSheet(
        QStringLiteral("QSplitter::handle:pressed { background: #808080; }"));
    column->addWidget(mainSplitter_, 1);
    // The list and the right pane add themselves to mainSplitter_ in this order, so the list is on
    // the left. arrangeButtons needs the named button row that buildBottomBar creates, and
    // connectSignals needs the widgets built before it.
    buildList();
    buildRightPane();
    buildBottomBar();
    column->addWidget(picBottom_);
    setCentralWidget(central);
    buildMenus();
    arrangeButtons();
    connectSignals();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    // The single shot comes 10 ms after enableTimer1 and only hides the window in subjective mode.
    timer1_->setInterval(10);
    connect(timer1_, &QTimer::timeout, this, [this] {
        if (setup_.subjectiveMode)
            hide();
    });

    // The minimum is 640 by 360 pixels and the initial size is 688 by 421 plus the menu bar; the
    // splitter starts at 286 and 401 pixels.
    setMinimumSize(px(MinimumWidthTwips), px(MinimumHeightTwips));
    resize(px(10320), px(6315) + menuBar()->sizeHint().height());
    mainSplitter_->setSizes({px(4300), px(6020)});
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildList()
{
    frameLeft_ = new QWidget(mainSplitter_);
    frameLeft_->setObjectName(QStringLiteral("FrameLeft"));
    // The list cannot be narrowed below 40 pixels.
    frameLeft_->setMinimumWidth(px(SplitterMarginTwips));
    auto* layout = new QVBoxLayout(frameLeft_);
    layout->setContentsMargins(px(30), px(30), px(30), px(30));
    layout->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("试题一览表"), frameLeft_);
    caption->setObjectName(QStringLiteral("panTitle1"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(QFont(QStringLiteral("宋体"), 10, QFont::Bold));
    layout->addWidget(caption);
    auto* rule = new QFrame(frameLeft_);
    rule->setObjectName(QStringLiteral("LneQuestionNo"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    grid_ = new QuestionGrid(frameLeft_);
    grid_->setMinimumSize(10, 10);
    layout->addWidget(grid_, 1);
    mainSplitter_->addWidget(frameLeft_);
}

void ReportWindow::buildRightPane()
{
    picRight_ = new QSplitter(Qt::Vertical, mainSplitter_);
    picRight_->setObjectName(QStringLiteral("PicTopBottom"));
    picRight_->setChildrenCollapsible(false);
    picRight_->setMinimumWidth(px(SplitterMarginTwips));
    picRight_->setStyleSheet(QStringLiteral("QSplitter::handle:pressed { background: #808080; }"));

    // Builds a panel with a bold caption row and returns the panel and its layout, so the caller
    // adds its box under the caption; the caption label is handed back through label.
    auto area = [this](const QString& name, const QString& frameName, const QString& labelName,
                       const QString& caption, QLabel** label) {
        auto* pic = new QWidget(picRight_);
        pic->setObjectName(name);
        pic->setMinimumHeight(px(SplitterMarginTwips));
        auto* layout = new QVBoxLayout(pic);
        layout->setContentsMargins(px(30), px(30), px(30), px(30));
        layout->setSpacing(2);
        auto* frame = new QFrame(pic);
        frame->setObjectName(frameName);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        *label = new QLabel(caption, frame);
        (*label)->setObjectName(labelName);
        (*label)->setFont(QFont(QStringLiteral("宋体"), 10, QFont::Bold));
        row->addWidget(*label);
        row->addStretch();
        layout->addWidget(frame);
        return std::make_pair(pic, layout);
    };

    // The title caption label is not kept after building.
    QLabel* lblTitle = nullptr;
    auto [title, titleLayout] =
        area(QStringLiteral("PicTitle"), QStringLiteral("FrameTitle"), QStringLiteral("LblTitle"),
             QStringLiteral("题  面:"), &lblTitle);
    picTitle_ = title;
    rtfTitle_ = RichBox(QStringLiteral("RtfTitle"), picTitle_);
    rtfTitle_->setMinimumHeight(10);
    titleLayout->addWidget(rtfTitle_, 1);
    picRight_->addWidget(picTitle_);

    auto [choice, choiceLayout] =
        area(QStringLiteral("PicChoice"), QStringLiteral("FrameChoiceTitle"),
             QStringLiteral("LblChoiceTitle"), QStringLiteral("选择项:"), &lblChoiceTitle_);
    picChoice_ = choice;
    auto* stackHost = new QWidget(picChoice_);
    auto* stack = new QStackedLayout(stackHost);
    // StackAll keeps both children shown in the stack, so setLoadingMask decides which one is
    // visible; the mask is hidden at the start.
    stack->setStackingMode(QStackedLayout::StackAll);
    rtfChoice_ = RichBox(QStringLiteral("RtfChoice"), stackHost);
    rtfChoice_->setMinimumHeight(10);
    picMaskUnion_ = new QWidget(stackHost);
    picMaskUnion_->setObjectName(QStringLiteral("PicMaskUnion"));
    auto* maskLayout = new QVBoxLayout(picMaskUnion_);
    maskLayout->addStretch();
    auto* lblUnion = new QLabel(QStringLiteral("正在加载选项..."), picMaskUnion_);
    lblUnion->setObjectName(QStringLiteral("LblUnion"));
    lblUnion->setAlignment(Qt::AlignCenter);
    maskLayout->addWidget(lblUnion);
    pbUnion_ = new QProgressBar(picMaskUnion_);
    pbUnion_->setObjectName(QStringLiteral("PbUnion"));
    maskLayout->addWidget(pbUnion_);
    maskLayout->addStretch();
    stack->addWidget(rtfChoice_);
    stack->addWidget(picMaskUnion_);
    picMaskUnion_->hide();
    choiceLayout->addWidget(stackHost, 1);
    picRight_->addWidget(picChoice_);
    // The title and choice areas start at 186 and 200 pixels.
    picRight_->setSizes({px(2800), px(3000)});
    mainSplitter_->addWidget(picRight_);
}

void ReportWindow::buildBottomBar()
{
    picBottom_ = new QWidget(this);
    picBottom_->setObjectName(QStringLiteral("PicBottom"));
    // Mouse tracking lets MouseMove reach eventFilter without a button pressed, so moving over the
    // bar clears the status line.
    picBottom_->setMouseTracking(true);
    picBottom_->installEventFilter(this);
    // Score bar on the left; the summary labels over the status line and the button row.
    auto* grid = new QGridLayout(picBottom_);
    grid->setContentsMargins(px(90), px(60), px(90), px(60));
    grid->setHorizontalSpacing(px(150));
    grid->setVerticalSpacing(px(30));

    scoreBar_ = new ScoreBar(picBottom_);
    scoreBar_->setFixedWidth(px(4200));
    // The score bar spans both rows of the bar, beside the labels and the button row.
    grid->addWidget(scoreBar_, 0, 0, 2, 1);

    auto* summary = new QWidget(picBottom_);
    summary->setObjectName(QStringLiteral("Frame1"));
    auto* labels = new QGridLayout(summary);
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setHorizontalSpacing(px(180));
    labels->setVerticalSpacing(2);
    lblScore_ = SummaryLabel(QStringLiteral("LblScore"), labelPrefix(ReportLabel::Score), summary);
    // Filtered for the Ctrl + right-click that starts the question export.
    lblScore_->installEventFilter(this);
    lblGrade1_ =
        SummaryLabel(QStringLiteral("LblGrade1"), labelPrefix(ReportLabel::Grade1), summary);
    lblGrade2_ =
        SummaryLabel(QStringLiteral("LblGrade2"), labelPrefix(ReportLabel::Grade2), summary);
    label3_ = SummaryLabel(QStringLiteral("Label3"), labelPrefix(ReportLabel::Objective), summary);
    label6_ = SummaryLabel(QStringLiteral("Label6"), labelPrefix(ReportLabel::Operation), summary);
    labels->addWidget(lblScore_, 0, 0);
    labels->addWidget(lblGrade1_, 0, 1);
    labels->addWidget(lblGrade2_, 0, 2);
    labels->addWidget(label3_, 1, 0);
    labels->addWidget(label6_, 1, 1);
    labels->setColumnStretch(3, 1);
    grid->addWidget(summary, 0, 1);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(px(120));
    splMsg_ = new QLabel(picBottom_);
    splMsg_->setObjectName(QStringLiteral("splMsg"));
    splMsg_->setMinimumWidth(10);
    // An ignored horizontal policy keeps a long status text from widening the window.
    splMsg_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottomRow->addWidget(splMsg_, 1);
    ssCommand1_ = Button(QStringLiteral("SSCommand1"), QStringLiteral("评析"), 795, picBottom_);
    cmdDemo_ = Button(QStringLiteral("cmdDemo"), QStringLiteral("操作演示"), 1035, picBottom_);
    cmdCreateAnswer_ =
        Button(QStringLiteral("cmdCreateAnswer"), QStringLiteral("生成答案"), 1035, picBottom_);
    cmdPing_ = Button(QStringLiteral("cmdPing"), QStringLiteral("评分"), 795, picBottom_);
    retrunTest_ = Button(QStringLiteral("RetrunTest"), QStringLiteral("返回(&R)"), 915, picBottom_);
    handUp_ = Button(QStringLiteral("HandUp"), QStringLiteral("退出(&C)"), 915, picBottom_);
    cmdShow_ = Button(QStringLiteral("cmdshow"), QStringLiteral("上传成绩"), 1000, picBottom_);
    // These four start hidden; arrangeButtons and setButtonVisible show them later.
    cmdDemo_->hide();
    cmdDemo_->setEnabled(false);
    cmdCreateAnswer_->hide();
    cmdPing_->hide();
    cmdShow_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonRow"));
    buttons->setSpacing(0);
    bottomRow->addLayout(buttons);
    grid->addLayout(bottomRow, 1, 1);
    grid->setColumnStretch(1, 1);
    // Filtered for hover texts and keys; cmdDemo_ and cmdShow_ are not in the list, so they give
    // no hover text.
    for (QPushButton* b : {ssCommand1_, cmdCreateAnswer_, cmdPing_, handUp_, retrunTest_})
        b->installEventFilter(this);
}

// Buttons line up from "评析" to the right: "评析", "操作演示", then "返回" and "退出" with
// field 9, else "退出" in the place of "返回" followed by "上传成绩".
void ReportWindow::arrangeButtons()
{
    // Relies on buildBottomBar having named this layout "buttonRow".
    auto* buttons = picBottom_->findChild<QHBoxLayout*>(QStringLiteral("buttonRow"));
    QList<QPushButton*> order = {ssCommand1_, cmdDemo_, cmdCreateAnswer_, cmdPing_};
    if (setup_.allowCreateAnswer)
        order << retrunTest_ << handUp_ << cmdShow_;
    else
        order << handUp_ << cmdShow_ << retrunTest_;
    for (QPushButton* b : order)
        buttons->addWidget(b);
    // With field 9 off, "评析" and "返回" are hidden and "退出" takes the place "返回" would have; "上传成绩"
    // shows only with showUpload.
    ssCommand1_->setVisible(setup_.allowCreateAnswer);
    retrunTest_->setVisible(setup_.allowCreateAnswer);
    cmdShow_->setVisible(setup_.showUpload);
}

void ReportWindow::buildMenus()
{
    QMenu* view = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    view->setObjectName(QStringLiteral("mnuView"));
    const QStringList captions = {QStringLiteral("显示试题列表"), QStringLiteral("显示题面"),
                                  QStringLiteral("显示选择项")};
    // All three items start checked, and each passes its own index to viewItemTriggered.
    for (int i = 0; i < 3; ++i) {
        viewActions_[i] = view->addAction(captions[i]);
        viewActions_[i]->setObjectName(QStringLiteral("mnuViewArr%1").arg(i));
        viewActions_[i]->setCheckable(true);
        viewActions_[i]->setChecked(true);
        connect(viewActions_[i], &QAction::triggered, this,
                [this, i] { guarded([&] { viewItemTriggered(i); }); });
    }

    mnufile_ = new QMenu(this);
    mnufile_->setObjectName(QStringLiteral("mnufile"));
    QMenu* mode = mnufile_->addMenu(QStringLiteral("试题内容显示模式"));
    mode->setObjectName(QStringLiteral("abcdefg"));
    menuMove_ = mode->addAction(QStringLiteral("指向时显示"));
    menuMove_->setObjectName(QStringLiteral("menuMOVE"));
    menuClick_ = mode->addAction(QStringLiteral("单击时显示"));
    menuClick_->setObjectName(QStringLiteral("menuClick"));
    for (QAction* a : {menuMove_, menuClick_})
        a->setCheckable(true);
    menuClick_->setChecked(true);
    // Qt toggles the clicked item before the handler runs, and setClickMode sets both checks
    // again, so triggering either item flips the mode.
    connect(menuClick_, &QAction::triggered, this, [this] { setClickMode(!clickMode_); });
    connect(menuMove_, &QAction::triggered, this, [this] { setClickMode(!clickMode_); });
    mnufileshow_ = mnufile_->addAction(QStringLiteral("显示题面和评析字段"));
    mnufileshow_->setObjectName(QStringLiteral("mnufileshow"));
    connect(mnufileshow_, &QAction::triggered, this, [this] { guarded([&] { openReview(); }); });
}

void ReportWindow::connectSignals()
{
    connect(ssCommand1_, &QPushButton::clicked, this, [this] { guarded([&] { openReview(); }); });
    connect(cmdDemo_, &QPushButton::clicked, this, [this] { guarded([&] { playDemo(); }); });
    connect(cmdCreateAnswer_, &QPushButton::clicked, this, [this] {
        guarded([&] {
            generateAnswers(
                QStringLiteral("答案生成完毕!答案已经生成到考生文件夹下,此答案谨供参考!"));
        });
    });
    connect(cmdPing_, &QPushButton::clicked, this, [this] { guarded([&] { regrade(true); }); });
    connect(retrunTest_, &QPushButton::clicked, this, [this] { RetrunTest_Click(); });
    connect(handUp_, &QPushButton::clicked, this, [this] { HandUp_Click(); });
    connect(cmdShow_, &QPushButton::clicked, this,
            [this] { guarded([&] { actions_.upload(result_); }); });
    // The grid, both boxes and the grid's viewport are filtered for keys and mouse presses.
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(rtfTitle_),
                       static_cast<QWidget*>(rtfChoice_), grid_->viewport()})
        w->installEventFilter(this);
}

void ReportWindow::setPass(GradingPass* pass)
{
    pass_ = pass;
    grid_->setList(pass ? &pass->questionList() : nullptr);
    // SelChange: every new current row shows its question.
    if (pass && !selectionConnected_) {
        selectionConnected_ = true;
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { ShowTestTi(false); });
    }
}

void ReportWindow::handUpWith(const PassResult& result)
{
    // The given result replaces the stored one, and the hand-in then takes the same path as the
    // button.
    result_ = result;
    HandUp_Click();
}

void ReportWindow::load()
{
    if (!pass_)
        return;
    try {
        // A ProgramExit from the pass ends the run; result_ then keeps its earlier value.
        result_ = pass_->run();
    } catch (const ProgramExit& exit) {
        finish(exit.code);
    }
}

// --- ReportView -----------------------------------------------------------------------------

void ReportWindow::setLabelCaption(ReportLabel label, const QString& text)
{
    switch (label) {
    case ReportLabel::Grade1:
        lblGrade1_->setText(text);
        break;
    case ReportLabel::Grade2:
        lblGrade2_->setText(text);
        break;
    case ReportLabel::Score:
        lblScore_->setText(text);
        break;
    case ReportLabel::Objective:
        label3_->setText(text);
        break;
    case ReportLabel::Operation:
        label6_->setText(text);
        break;
    }
}

void ReportWindow::setLabelVisible(ReportLabel label, bool visible)
{
    switch (label) {
    case ReportLabel::Grade1:
        lblGrade1_->setVisible(visible);
        break;
    case ReportLabel::Grade2:
        lblGrade2_->setVisible(visible);
        break;
    case ReportLabel::Score:
        lblScore_->setVisible(visible);
        break;
    case ReportLabel::Objective:
        label3_->setVisible(visible);
        break;
    case ReportLabel::Operation:
        label6_->setVisible(visible);
        break;
    }
}

void ReportWindow::setButtonVisible(ReportButton button, bool visible)
{
    switch (button) {
    case ReportButton::Demo:
        cmdDemo_->setVisible(visible);
        break;
    case ReportButton::Return:
        retrunTest_->setVisible(visible);
        break;
    case ReportButton::Review:
        ssCommand1_->setVisible(visible);
        break;
    case ReportButton::CreateAnswer:
        cmdCreateAnswer_->setVisible(visible);
        break;
    case ReportButton::Regrade:
        cmdPing_->setVisible(visible);
        break;
    }
}

void ReportWindow::widenForScreen()
{
    const QScreen* s = screen();
    // Sets the width to 680 pixels whenever the available screen width is greater than that.
    if (s && s->availableGeometry().width() > px(ScreenWidthTwips))
        resize(px(ScreenWidthTwips), height());
}

void ReportWindow::centreOnScreen() { CentreOnScreen(this); }

void ReportWindow::setCaption(const QString& text) { setWindowTitle(text); }
void ReportWindow::showWindow() { show(); }
void ReportWindow::hideWindow() { hide(); }
void ReportWindow::showScoreBar(float fullScore, float obtainedScore)
{
    scoreBar_->setScores(fullScore, obtainedScore);
}

void ReportWindow::resetViewer()
{
    menuMove_->setChecked(false);
    menuClick_->setChecked(true);
    clickMode_ = true;
    // hoverRow_ holds one less than the hovered row, so 1 marks row 2 as already hovered.
    hoverRow_ = 1;
    {
        // Signals are blocked so moving to row 2 does not trigger ShowTestTi through
        // currentRowChanged; the question is shown once, below.
        const QSignalBlocker block(grid_->selectionModel());
        grid_->setCurrentRow(2);
        // selectRow runs only once the grid has a selection model.
        if (grid_->selectionModel())
            grid_->selectRow(2);
    }
    ShowTestTi(false);
}

void ReportWindow::startAutoClose(int intervalMs)
{
    // The auto-close hands in through the same path as the "退出" button.
    autoClose_->start(intervalMs, [this] { HandUp_Click(); });
}

void ReportWindow::enableTimer1() { timer1_->start(); }

// --- menus, keys and mouse --------------------------------------------------------------------

// An item changes only while another one stays checked; hiding title and choices hides the
// right pane and the list fills the window, showing one again brings the pane back at its width.
void ReportWindow::viewItemTriggered(int index)
{
    QAction* item = viewActions_[index];
    // Qt has already toggled the item. If the other two are unchecked, it is checked again and
    // nothing changes, so at least one view item stays checked.
    const bool othersChecked =
        viewActions_[(index + 1) % 3]->isChecked() || viewActions_[(index + 2) % 3]->isChecked();
    if (!othersChecked) {
        item->setChecked(true);
        return;
    }
    // The list item only shows or hides the left frame.
    if (index == 0) {
        frameLeft_->setVisible(item->isChecked());
        return;
    }
    const bool titleShown = viewActions_[1]->isChecked();
    const bool choiceShown = viewActions_[2]->isChecked();
    // The title/choice split is remembered only when the choices are hidden while both areas are
    // visible, so it can be restored when both show again.
    if (index == 2 && !choiceShown && picChoice_->isVisible() && picTitle_->isVisible())
        storedChoiceSizes_ = picRight_->sizes();
    if (titleShown || choiceShown) {
        picTitle_->setVisible(titleShown);
        picChoice_->setVisible(choiceShown);
        // A splitter without a shown child has no size; it learns about its children again
        // before the outer splitter gives it back its stored width.
        picRight_->refresh();
        if (picRight_->isHidden()) {
            picRight_->show();
            mainSplitter_->refresh();
            if (!storedRightSizes_.isEmpty())
                mainSplitter_->setSizes(storedRightSizes_);
            storedRightSizes_.clear();
        }
        if (titleShown && choiceShown && !storedChoiceSizes_.isEmpty()) {
            picRight_->setSizes(storedChoiceSizes_);
            storedChoiceSizes_.clear();
        }
    } else {
        // Hiding both areas stores the outer split first, so showing one again brings the pane
        // back at the same width.
        storedRightSizes_ = mainSplitter_->sizes();
        picRight_->hide();
        picTitle_->setVisible(false);
        picChoice_->setVisible(false);
    }
}

void ReportWindow::setClickMode(bool on)
{
    clickMode_ = on;
    menuClick_->setChecked(on);
    menuMove_->setChecked(!on);
}

bool ReportWindow::handleKey(int key)
{
    // F2 and F5 are consumed even when their switch is off.
    if (key == Qt::Key_F2) {
        if (setup_.allowCreateAnswer)
            guarded([&] {
                generateAnswers(QStringLiteral("答案生成完毕!答案已经生成到考生文件夹下."));
            });
        return true;
    }
    if (key == Qt::Key_F5) {
        if (setup_.allowRegrade)
            guarded([&] { regrade(false); });
        return true;
    }
    return false;
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A single typed character whose code lies between 21 and 28 in the grid shows the current
        // question and is consumed.
        if (watched == grid_ && key->text().size() == 1 && key->text()[0].unicode() >= 21
            && key->text()[0].unicode() <= 28) {
            ShowTestTi(false);
            return true;
        }
        // Keys reach handleKey only from these widgets; other filtered widgets let them pass.
        if (watched == grid_ || watched == handUp_ || watched == retrunTest_ || watched == rtfTitle_
            || watched == rtfChoice_)
            return handleKey(key->key());
        return false;
    }
    // Hover texts for the filtered buttons; the Enter event is never consumed.
    if (type == QEvent::Enter) {
        if (watched == cmdCreateAnswer_)
            splMsg_->setText(QStringLiteral("单击此按钮可以生成答案到考生文件夹下！"));
        else if (watched == cmdPing_)
            splMsg_->setText(QStringLiteral("单击此按钮可以再次评分！"));
        else if (watched == handUp_)
            splMsg_->setText(QStringLiteral("单击此按钮可以退出！"));
        else if (watched == retrunTest_)
            splMsg_->setText(QStringLiteral("单击此按钮可以返回考试主界面！"));
        else if (watched == ssCommand1_)
            splMsg_->setText(QStringLiteral("单击此按钮可以查看评析！"));
        return false;
    }
    // Moving over the bottom bar clears the status line.
    if (type == QEvent::MouseMove && watched == picBottom_) {
        splMsg_->clear();
        return false;
    }
    if (type == QEvent::MouseButtonPress && watched == lblScore_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The modifiers must be exactly Control, so Ctrl + Shift + right-click does nothing.
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::ControlModifier) {
            guarded([&] { exportQuestions(); });
            return true;
        }
        return false;
    }
    // A right press opens the popup, and any press focuses the grid. In click mode, ShowTestTi is
    // queued so it runs after the view has moved the current row for this press.
    if (watched == grid_->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton)
                mnufile_->popup(mouse->globalPosition().toPoint());
            grid_->setFocus();
            if (clickMode_)
                QMetaObject::invokeMethod(
                    this, [this] { ShowTestTi(false); }, Qt::QueuedConnection);
        } else if (type == QEvent::MouseMove && !clickMode_) {
            const int row =
                grid_->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            // Rows below 2 are ignored. hoverRow_ + 1 is the last hovered row, so only a new row
            // becomes current, which also triggers ShowTestTi through currentRowChanged.
            if (row >= 2 && row != hoverRow_ + 1) {
                hoverRow_ = row - 1;
                grid_->setCurrentRow(row);
                grid_->selectRow(row);
            }
        }
    }
    return false;
}

void ReportWindow::closeEvent(QCloseEvent* event)
{
    // Closing before the run ends hands in; the close is accepted either way.
    if (!finished_)
        HandUp_Click();
    event->accept();
}

// --- actions ----------------------------------------------------------------------------------

void ReportWindow::generateAnswers(const QString& doneText)
{
    splMsg_->setText(QStringLiteral("评分系统正在生成答案……"));
    // Repainted at once, because generateAnswers blocks the event loop.
    splMsg_->repaint();
    actions_.generateAnswers();
    actions_.inform(QStringLiteral("评分"), doneText);
    splMsg_->clear();
}

void ReportWindow::regrade(bool showAfter)
{
    if (!pass_)
        return;
    // Columns are laid out first and the window hidden; the pass then runs again.
    grid_->applyLayout();
    hide();
    load();
    // When the pass ended the run, nothing more is shown.
    if (finished_)
        return;
    if (showAfter) {
        // Forced, because the title and records may have changed with the regrade.
        ShowTestTi(true);
        splMsg_->clear();
    }
}

void ReportWindow::openReview()
{
    const int row = grid_->currentRow();
    if (row < 0 || !pass_)
        return;
    const int questionNo =
        static_cast<int>(pass_->questionList().text(row, listcol::ShownNo).toDouble());
    hide();
    actions_.openReview(questionNo);
}

void ReportWindow::playDemo()
{
    const int row = grid_->currentRow();
    if (row < 0 || !pass_)
        return;
    bool numeric = false;
    const int questionNo =
        pass_->questionList().text(row, listcol::QuestionNo).trimmed().toInt(&numeric);
    // Nothing plays when the question-number column is not an integer.
    if (numeric)
        actions_.playDemo(questionNo);
}

void ReportWindow::HandUp_Click() { leave(LeaveKind::HandIn); }
void ReportWindow::RetrunTest_Click() { leave(LeaveKind::Return); }

void ReportWindow::leave(LeaveKind kind)
{
    // Does nothing once the run has finished or when no pass is set.
    if (finished_ || !pass_)
        return;
    autoClose_->stop();
    // Both boxes are emptied before the hand-in or return.
    rtfChoice_->clear();
    rtfTitle_->clear();
    const int code =
        LeaveReport(*pass_, result_, kind, actions_.examClient(), setup_.resultJsonPath);
    // A manual start only hides the window and does not finish, so finished_ stays false.
    if (code == BackToManualStart) {
        hide();
        actions_.backToManualStart();
        return;
    }
    finish(code);
}

void ReportWindow::finish(int code)
{
    // Runs once; the exit code is kept and finished is emitted after the window is hidden.
    if (finished_)
        return;
    finished_ = true;
    exitCode_ = code;
    autoClose_->stop();
    hide();
    emit finished(code);
}

} // namespace nv
