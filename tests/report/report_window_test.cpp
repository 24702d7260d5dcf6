// The score report window as the student meets it after grading the sample: its size, keys,
// buttons, view menu, splitters, the automatic hand-in and the close box.
#include "grading/question_list_model.h"
#include "report_fixture.h"
#include "support/run_inputs_change.h"

#include <QAction>
#include <QColor>
#include <QHBoxLayout>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <algorithm>

namespace nv::test {
namespace {

// Loads the sample with default inputs. The caption holds the ticket and the student folder, the
// labels give the summary, and nothing is sent to the exam client just by showing.
TEST(ReportWindow, ShowsTheGradedSampleWithCaptionAndSummary)
{
    ReportOnSample report;
    report.load();
    EXPECT_TRUE(report.window->isVisible());
    EXPECT_EQ(report.window->windowTitle(),
              "考生:" + kTicket + "  考生文件夹:" + report.exam.ks(kTicket));
    EXPECT_EQ(report.control<QLabel>("LblScore")->text(), "总分:67.6");
    EXPECT_EQ(report.cell(5, listcol::StandardAnswer), "AC");
    // The sample's full marks add up to 112; 67.6 of them were obtained.
    EXPECT_EQ(report.control<QLabel>("LblDisplayScore0")->text(), "得分：67.6");
    EXPECT_EQ(report.control<QLabel>("LblDisplayScore1")->text(), "试题总分：112");
    // 67.6 / 112 = 0.6036, shown as a whole percent: 60%.
    EXPECT_EQ(report.control<QLabel>("LblDisplayScore2")->text(), "得分率：60%");
    EXPECT_TRUE(report.actions.sent.isEmpty());
}

// The list runs by question type: its 题号 counts rows, so the window says which paper question a
// row is (the number of the printed summary and the result file).
TEST(ReportWindow, ListNamesEachRowsPaperQuestion)
{
    ReportOnSample report;
    report.load();
    const QAbstractItemModel* shown = report.window->grid()->model();
    EXPECT_EQ(shown->headerData(listcol::ShownNo, Qt::Horizontal, Qt::DisplayRole).toString(),
              "题号");
    EXPECT_TRUE(shown->headerData(listcol::ShownNo, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .contains("试卷中的题号"));
    // The row is found by the QuestionNo column, which keeps the paper's number even where ShownNo
    // differs.
    const int row = report.rowOf(23);
    EXPECT_NE(report.cell(23, listcol::ShownNo), "23"); // the list puts it elsewhere
    // Both the shown number and the type name carry the tooltip that names the paper question.
    for (const int column : {listcol::ShownNo, listcol::TypeName})
        EXPECT_EQ(shown->data(shown->index(row, column), Qt::ToolTipRole).toString(),
                  "试卷第 23 题");

    struct Kind {
        int questionNo;
        QString name;
    };
    // Under an exam grade every choice type is shown as 选择题, whatever the paper calls it.
    for (const Kind& k : {Kind{1, "选择题"}, Kind{4, "选择题"}, Kind{9, "是非题"},
                          Kind{11, "填空题"}, Kind{23, "Windows操作"}})
        EXPECT_EQ(report.cell(k.questionNo, listcol::TypeName), k.name) << k.questionNo;
    // The choice questions count as theory.
    EXPECT_EQ(report.control<QLabel>("Label3")->text(), "理论题：30.6");
}

// Rows whose score falls short of the full mark show in red, full marks in dark blue.
TEST(ReportWindow, ListColoursRowsByTheirScore)
{
    ReportOnSample report;
    report.load();
    const QAbstractItemModel* shown = report.window->grid()->model();
    const QuestionListModel& list = *report.window->grid()->list();
    int red = 0, blue = 0;
    // Only rows the model marks Red or DarkBlue are checked, and each colour must occur at least
    // once, so the sample covers both.
    for (int row = 2; row < list.rows(); ++row) {
        const QVariant colour =
            shown->data(shown->index(row, listcol::TypeName), Qt::ForegroundRole);
        if (list.rowColour(row) == listcolour::Red) {
            EXPECT_EQ(colour.value<QColor>(), QColor(255, 0, 0)) << row;
            ++red;
        } else if (list.rowColour(row) == listcolour::DarkBlue) {
            // 0xC0 is 192, the blue part of dark blue.
            EXPECT_EQ(colour.value<QColor>(), QColor(0, 0, 0xC0)) << row;
            ++blue;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
}

// A width of 300 is below the minimum, so the window comes back to 9600 / 15 = 640 pixels; only
// the width is checked.
TEST(ReportWindow, IsWidenedBackToItsMinimumWidth)
{
    ReportOnSample report;
    report.load();
    report.window->resize(300, 500);
    QApplication::processEvents();
    EXPECT_EQ(report.window->width(), 9600 / 15);
}

// The window must start at four fifths of the available screen area each way or more, with its
// frame centred inside. For example, 1920 × 1040 available needs at least 1536 × 832.
TEST(ReportWindow, StartsAtASizeThatUsesTheScreen)
{
    ReportOnSample report;
    report.load();
    const QRect room = report.window->screen()->availableGeometry();
    EXPECT_GE(report.window->width(), room.width() * 4 / 5);
    EXPECT_GE(report.window->height(), room.height() * 4 / 5);
    EXPECT_TRUE(room.contains(report.window->frameGeometry().center()));
}

// field9 and field15 set AllowCreateAnswer and AllowRegrade. boxes lists the expected inform calls
// as "title:text", and regraded says whether question 2 should show its new score.
struct KeyCase {
    const char* name;
    bool field9, field15;
    Qt::Key key;
    int answersGenerated;
    QStringList boxes;
    bool regraded;
};

// F2 needs field 9 and reports once; F5 needs field 15 and regrades silently; F3 is never handled.
const KeyCase kKeys[] = {
    {"F2GeneratesAnswers",
     true,
     true,
     Qt::Key_F2,
     1,
     {"评分:答案生成完毕!答案已经生成到考生文件夹下."},
     false},
    {"F2RefusedWithoutField9", false, true, Qt::Key_F2, 0, {}, false},
    {"F5Regrades", true, true, Qt::Key_F5, 0, {}, true},
    {"F5RefusedWithoutField15", true, false, Qt::Key_F5, 0, {}, false},
    {"OtherKeysIgnored", true, true, Qt::Key_F3, 0, {}, false},
};

class ReportKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReportKeys, RunOnlyWhenTheirFieldAllows)
{
    const KeyCase& c = GetParam();
    ReportOnSample report;
    changeInputs(report.run, [&](RunInputs& in) {
        in.AllowCreateAnswer = c.field9;
        in.AllowRegrade = c.field15;
    });
    report.load();
    // The student corrects question 2 behind the window's back; only a regrade can show it.
    report.analysis()->execute(
        "update tbl_analysispaper set m_studentanswer='4' where i_questionno=2");
    // The list must still show 0 before the key, so a "2" afterwards can only come from a regrade.
    ASSERT_EQ(report.cell(2, listcol::Obtained), "0");

    QTest::keyClick(report.window->grid(), c.key);
    QApplication::processEvents();

    EXPECT_EQ(report.actions.answersGenerated, c.answersGenerated);
    EXPECT_EQ(report.actions.boxes, c.boxes);
    EXPECT_EQ(report.cell(2, listcol::Obtained), c.regraded ? "2" : "0");
    EXPECT_TRUE(report.window->isVisible());
    // Handling the key leaves the status line empty.
    EXPECT_TRUE(report.control<QLabel>("splMsg")->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ReportKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    bool field9;
    bool demo;
    QStringList visible;  // left to right
    QStringList rowOrder; // every button of the row, left to right
    bool upload = false;  // Service/ShowUpload
};

// With field 9, RetrunTest sits before HandUp; without it, RetrunTest moves to the end of the row.
const QStringList kOrderWithField9 = {"SSCommand1", "cmdDemo", "cmdCreateAnswer", "cmdPing",
                                      "RetrunTest", "HandUp",  "cmdshow"};
const QStringList kOrderWithoutField9 = {"SSCommand1", "cmdDemo", "cmdCreateAnswer", "cmdPing",
                                         "HandUp",     "cmdshow", "RetrunTest"};

const ButtonCase kButtons[] = {
    {"Field9", true, false, {"评析", "返回(&R)", "退出(&C)"}, kOrderWithField9},
    {"Field9WithDemonstrations",
     true,
     true,
     {"评析", "操作演示", "返回(&R)", "退出(&C)"},
     kOrderWithField9},
    {"NoField9", false, false, {"退出(&C)"}, kOrderWithoutField9},
    {"NoField9WithDemonstrations", false, true, {"操作演示", "退出(&C)"}, kOrderWithoutField9},
    {"Field9WithUpload",
     true,
     false,
     {"评析", "返回(&R)", "退出(&C)", "上传成绩"},
     kOrderWithField9,
     true},
    {"NoField9WithUpload", false, false, {"退出(&C)", "上传成绩"}, kOrderWithoutField9, true},
};

class ReportButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ReportButtons, FollowField9InCaptionVisibilityAndOrder)
{
    const ButtonCase& c = GetParam();
    ReportOnSample report;
    changeInputs(report.run, [&](RunInputs& in) { in.AllowCreateAnswer = c.field9; });
    report.parameters.IsDemo = c.demo;
    report.showUpload = c.upload;
    report.load();

    auto* row = report.window->findChild<QHBoxLayout*>("buttonRow");
    ASSERT_NE(row, nullptr);
    QStringList order;
    QList<QPushButton*> shown;
    // The layout order records every button, hidden ones too; only visible buttons go on to the
    // caption and position checks.
    for (int i = 0; i < row->count(); ++i) {
        auto* b = qobject_cast<QPushButton*>(row->itemAt(i)->widget());
        order << b->objectName();
        if (b->isVisible())
            shown << b;
    }
    EXPECT_EQ(order, c.rowOrder);
    // Visible buttons are sorted by their x position, so captions are compared in on-screen order
    // rather than layout order.
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList captions;
    for (int i = 0; i < shown.size(); ++i) {
        captions << shown[i]->text();
        if (i > 0) {
            // Each button starts where the one before ends, leaving no gap.
            EXPECT_EQ(shown[i]->x(), shown[i - 1]->x() + shown[i - 1]->width()) << "buttons touch";
        }
    }
    EXPECT_EQ(captions, c.visible);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReportButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportWindow, UploadButtonHandsOnTheGradedTotal)
{
    ReportOnSample report;
    report.showUpload = true;
    report.load();
    // cmdshow is the upload button; upload() receives the pass's TotalScore.
    QTest::mouseClick(report.control<QPushButton>("cmdshow"), Qt::LeftButton);
    ASSERT_EQ(report.actions.uploads.size(), 1);
    // The total is a float, so it is compared to 67.6 within 0.001 instead of exactly.
    EXPECT_NEAR(report.actions.uploads[0], 67.6, 0.001); // the total of LblScore
}

TEST(ReportWindow, StatusLineNamesTheButtonUnderThePointer)
{
    ReportOnSample report;
    report.load();
    auto* status = report.control<QLabel>("splMsg");
    // The Enter event is sent straight to each button, so no real pointer is needed to set the
    // status text.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(report.control<QPushButton>("HandUp"), &enter);
    EXPECT_EQ(status->text(), "单击此按钮可以退出！");
    QApplication::sendEvent(report.control<QPushButton>("RetrunTest"), &enter);
    EXPECT_EQ(status->text(), "单击此按钮可以返回考试主界面！");
    // Moving onto PicBottom, which is not a button, clears the status line.
    QTest::mouseMove(report.control<QWidget>("PicBottom"), QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_TRUE(status->text().isEmpty());
}

TEST(ReportWindow, ViewMenuRefusesToHideTheLastAreaAndRestoresTheRightPane)
{
    ReportOnSample report;
    report.load();
    auto* list = report.control<QWidget>("FrameLeft");
    auto* right = report.control<QSplitter>("PicTopBottom");
    auto* panes = report.control<QSplitter>("PicLeftRight");
    // The pane sizes are kept so that the restored right pane can be compared with them.
    const QList<int> before = panes->sizes();

    report.window->viewAction(1)->trigger(); // title off
    report.window->viewAction(2)->trigger(); // choices off: the right pane goes
    QApplication::processEvents();
    EXPECT_FALSE(right->isVisible());
    // With the right pane gone, the list takes the whole splitter width.
    EXPECT_EQ(list->width(), panes->width());

    report.window->viewAction(2)->trigger(); // choices on: the pane comes back at its width
    QApplication::processEvents();
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(panes->sizes(), before);

    report.window->viewAction(0)->trigger(); // list off: choices are the last area shown
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    // Choices are the only area still shown, so hiding them is refused: the action stays checked
    // and PicChoice stays visible.
    report.window->viewAction(2)->trigger(); // refused
    QApplication::processEvents();
    EXPECT_TRUE(report.window->viewAction(2)->isChecked());
    EXPECT_TRUE(report.control<QWidget>("PicChoice")->isVisible());
    EXPECT_FALSE(report.window->viewAction(0)->isChecked());
    EXPECT_FALSE(report.window->viewAction(1)->isChecked());
}

struct SplitterCase {
    const char* name;
    const char* splitter;
    int direction; // −1 towards the start, +1 towards the end
};

const SplitterCase kSplitters[] = {
    {"ListPaneToTheLeftEdge", "PicLeftRight", -1},
    {"ListPaneToTheRightEdge", "PicLeftRight", +1},
    {"TitleToTheTop", "PicTopBottom", -1},
    {"TitleToTheBottom", "PicTopBottom", +1},
};

class ReportSplitters : public ::testing::TestWithParam<SplitterCase> {};

TEST_P(ReportSplitters, StopSixHundredTwipsFromEitherEdge)
{
    const SplitterCase& c = GetParam();
    ReportOnSample report;
    report.load();
    auto* splitter = report.control<QSplitter>(c.splitter);
    QWidget* handle = splitter->handle(1);
    const bool horizontal = splitter->orientation() == Qt::Horizontal;
    const QPoint middle = handle->rect().center();
    // A drag of 2000 pixels in the case's direction, along the splitter's orientation, starting
    // from the middle of the handle.
    const int far = c.direction * 2000;
    const QPoint target = horizontal ? QPoint(far, middle.y()) : QPoint(middle.x(), far);
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, target);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
    QApplication::processEvents();

    const QList<int> sizes = splitter->sizes();
    // A drag towards the start shrinks the first pane, and one towards the end shrinks the last;
    // the shrunk pane must stop at 600 / 15 = 40 pixels.
    const int moved = c.direction < 0 ? sizes.first() : sizes.last();
    EXPECT_EQ(moved, 600 / 15) << "sizes " << sizes[0] << ", " << sizes[1];
}

INSTANTIATE_TEST_SUITE_P(Splitters, ReportSplitters, ::testing::ValuesIn(kSplitters),
                         [](const auto& info) { return std::string(info.param.name); });

// A ShowPingTime of 90 hides SSCommand1 and RetrunTest and starts tmrShow at 60000 ms. The hand-in
// fires only when the elapsed time reaches that interval.
TEST(ReportWindow, ShowPingTimeOfNinetyHandsInAfterSixtySeconds)
{
    ReportOnSample report;
    changeInputs(report.run, [&](RunInputs& in) { in.ShowPingTime = 90; });
    report.load();
    EXPECT_FALSE(report.control<QPushButton>("SSCommand1")->isVisible());
    EXPECT_FALSE(report.control<QPushButton>("RetrunTest")->isVisible());
    EXPECT_EQ(report.timer->interval(), 60000);

    report.timer->advance(59999);
    EXPECT_FALSE(report.window->isFinished());
    EXPECT_TRUE(report.actions.sent.isEmpty());
    // 59999 + 1 = 60000 meets the interval, since advance() fires on elapsed >= interval.
    report.timer->advance(1);
    EXPECT_TRUE(report.window->isFinished());
    EXPECT_EQ(report.window->exitCode(), 0);
    ASSERT_EQ(report.actions.sent.size(), 1);
    EXPECT_EQ(report.actions.sent[0].first, "交卷|30.6|37.|67.6");
    EXPECT_EQ(report.actions.sent[0].second, 2025);
}

struct LeaveCase {
    const char* name;
    std::function<void(ReportWindow&)> act;
    QString text;
    long message;
};

// The close box and HandUp both send the hand-in text with message 2025; RetrunTest sends "返回"
// with 2026.
const LeaveCase kLeaves[] = {
    {"CloseBoxHandsIn", [](ReportWindow& w) { w.close(); }, "交卷|30.6|37.|67.6", 2025},
    {"HandUpButtonHandsIn",
     [](ReportWindow& w) {
         QTest::mouseClick(w.findChild<QPushButton*>("HandUp"), Qt::LeftButton);
     },
     "交卷|30.6|37.|67.6", 2025},
    {"ReturnButtonReturns",
     [](ReportWindow& w) {
         QTest::mouseClick(w.findChild<QPushButton*>("RetrunTest"), Qt::LeftButton);
     },
     "返回", 2026},
};

class ReportLeaves : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ReportLeaves, SendTheExamClientItsTextOnceAndEnd)
{
    const LeaveCase& c = GetParam();
    ReportOnSample report;
    report.load();
    // -2 stays if finished is never emitted, so the check for 0 tells a missing signal apart from
    // a zero code.
    int finishedWith = -2;
    QObject::connect(report.window.get(), &ReportWindow::finished,
                     [&](int code) { finishedWith = code; });
    c.act(*report.window);
    QApplication::processEvents();
    report.window->close(); // a second close after leaving sends nothing more
    EXPECT_EQ(finishedWith, 0);
    EXPECT_FALSE(report.window->isVisible());
    ASSERT_EQ(report.actions.sent.size(), 1);
    EXPECT_EQ(report.actions.sent[0].first, c.text);
    EXPECT_EQ(report.actions.sent[0].second, c.message);
    // Leaving resets run.AnalysisDb, whichever way the window was left.
    EXPECT_EQ(report.run.AnalysisDb, nullptr) << "the grading database is released";
}

INSTANTIATE_TEST_SUITE_P(Leaves, ReportLeaves, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

// The window starts in click mode. The two menu actions act as a pair: triggering one checks it
// and unchecks the other.
TEST(ReportWindow, PopupMenuSwitchesBetweenClickAndPointMode)
{
    ReportOnSample report;
    report.load();
    EXPECT_TRUE(report.window->clickMode());
    auto* point = report.window->findChild<QAction*>("menuMOVE");
    auto* click = report.window->findChild<QAction*>("menuClick");
    ASSERT_TRUE(point && click);
    point->trigger();
    EXPECT_FALSE(report.window->clickMode());
    EXPECT_TRUE(point->isChecked());
    EXPECT_FALSE(click->isChecked());
    click->trigger();
    EXPECT_TRUE(report.window->clickMode());
    EXPECT_FALSE(point->isChecked());
    EXPECT_TRUE(click->isChecked());
}

TEST(ReportWindow, InPointModeTheQuestionUnderThePointerIsShown)
{
    ReportOnSample report;
    report.load();
    report.window->findChild<QAction*>("menuMOVE")->trigger();
    QuestionGrid* grid = report.window->grid();
    const int row = report.rowOf(2);
    const QRect cell = grid->visualRect(grid->model()->index(row, listcol::ShownNo));
    ASSERT_TRUE(cell.isValid());
    // In point mode, moving the pointer over the cell alone makes the row current and shows its
    // question title, without a click.
    QTest::mouseMove(grid->viewport(), cell.center());
    QApplication::processEvents();
    EXPECT_EQ(grid->currentRow(), row);
    EXPECT_EQ(report.titleText(), "下列设备中属于输入设备的是____。");
}

struct TypedCase {
    const char* name;
    char16_t code;
    bool shows;
};

// 21, 24 and 28 lie inside the range; 20, 29 and the letter 'a' fall outside it.
const TypedCase kTyped[] = {
    {"Code21Shows", 21, true},    {"Code24Shows", 24, true},    {"Code28Shows", 28, true},
    {"Code20Ignored", 20, false}, {"Code29Ignored", 29, false}, {"LetterIgnored", u'a', false},
};

class ReportTypedCharacters : public ::testing::TestWithParam<TypedCase> {};

// The list's answers of question 10 change under the shown comparison; only a character from 21
// to 28 typed in the grid shows the question again, and the grid keeps the focus.
TEST_P(ReportTypedCharacters, ShowTheSelectedQuestionOnlyFrom21To28)
{
    const TypedCase& c = GetParam();
    ReportOnSample report;
    report.load();
    report.select(10);
    const QString before = report.choiceText();
    ASSERT_TRUE(before.startsWith("标准答案为：")) << before.toStdString();
    const int row = report.rowOf(10);
    // The cells are changed after the question is shown, so choiceText changes only if the
    // question is shown again.
    report.pass->questionList().setText(row, listcol::StandardAnswer, "甲");
    report.pass->questionList().setText(row, listcol::StudentAnswer, "乙");
    QuestionGrid* grid = report.window->grid();
    report.window->activateWindow();
    grid->setFocus();
    QApplication::processEvents();
    // Key_unknown with the code as text means only the typed character decides whether anything
    // happens.
    QTest::sendKeyEvent(QTest::Press, grid, Qt::Key_unknown, QString(QChar(c.code)),
                        Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(report.choiceText(),
              c.shows ? QString("标准答案为：甲\n\n考生答案为：乙\n此题不正确!") : before);
    // The typed character neither moves the selection nor takes the focus from the grid.
    EXPECT_EQ(grid->currentRow(), row);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

INSTANTIATE_TEST_SUITE_P(Codes, ReportTypedCharacters, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
