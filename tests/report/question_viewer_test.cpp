// The question viewer on the graded sample: titles, the coloured option list of a choice question,
// the answer comparison of true/false and fill-in questions, error information in full and simple
// mode, and the files it clears from the student's folder.
#include "platform/rich_text/rtf_reader.h"
#include "platform/text_file.h"
#include "report/review_window.h"
#include "report/union_choices.h"
#include "report_fixture.h"
#include "run/logs.h"
#include "support/run_inputs_change.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace nv::test {
namespace {

// The character format at the start of the first occurrence of the text.
QTextCharFormat FormatAt(QTextDocument* document, const QString& text)
{
    // The EXPECT records a text that isn't there; a format is still returned.
    QTextCursor found = document->find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(document);
    // A cursor's charFormat is that of the character before its position, so selectionStart + 1
    // gives the first character of the match.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

TEST(QuestionViewer, ShowsTheFirstQuestionAfterGrading)
{
    ReportOnSample report;
    report.load();
    // The first question shows in row 2. The two rows before it are not questions, which is why
    // counts below use rows() - 2.
    EXPECT_EQ(report.window->grid()->currentRow(), 2);
    const int first = report.pass->questionList().text(2, listcol::QuestionNo).toInt();
    auto title = report.bank()->openRecordset("select m_title from tbl_title where i_questionno="
                                              + QString::number(first));
    QTextDocument stored; // the sample's titles are partly rich text
    // Rendered the way the viewer renders titles, so the plain texts compare equal.
    setRichOrPlainText(stored, title->text("m_title"));
    EXPECT_EQ(report.titleText(), stored.toPlainText());
}

TEST(QuestionViewer, ChoiceQuestionShowsItsOptionsWithTheStandardOnesInBlue)
{
    ReportOnSample report;
    report.load();
    report.select(5);
    // The standard answer is AC and the student chose A. Options A and C take StandardOptionColour
    // whatever the student chose.
    EXPECT_EQ(report.cell(5, listcol::StandardAnswer), "AC");
    EXPECT_EQ(report.cell(5, listcol::StudentAnswer), "A");
    EXPECT_EQ(report.titleText(), "下列属于存储设备的是____。");
    EXPECT_EQ(report.choiceCaption(), "选择项:");
    // viewAction(2)'s text follows the caption: 选择项 for options, 错误信息 for error information and
    // 答题信息 for answer information.
    EXPECT_EQ(report.window->viewAction(2)->text(), "显示选择项");
    EXPECT_EQ(report.choiceText(), "A、硬盘\n\nB、鼠标\n\nC、光盘\n\nD、键盘\n\n");

    QTextDocument* options = report.control<QTextBrowser>("RtfChoice")->document();
    const struct {
        QString text;
        QColor colour;
    } expected[] = {{"A、", StandardOptionColour},
                    {"硬盘", StandardOptionColour},
                    {"B、", Qt::black},
                    {"鼠标", Qt::black},
                    {"C、", StandardOptionColour},
                    {"光盘", StandardOptionColour},
                    {"D、", Qt::black},
                    {"键盘", Qt::black}};
    for (const auto& e : expected) {
        const QTextCharFormat f = FormatAt(options, e.text);
        EXPECT_EQ(f.foreground().color(), e.colour) << e.text.toStdString();
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), "宋体") << e.text.toStdString();
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 10.5) << e.text.toStdString();
    }
    EXPECT_FALSE(report.control<QPushButton>("cmdDemo")->isEnabled());
}

TEST(UnionChoices, ReportsEveryProgressStepOfEveryOption)
{
    QTextDocument target;
    QList<int> steps;
    QString noFolder;
    RunLogs logs(noFolder);
    // The callback sees each value from 3 to 12 with none skipped. 12 is 6 per option for two
    // options, as the 6 * 4 maximum below is for four.
    UnionChoices({"x", "y"}, {"A、", "B、"}, "B", target, logs, [&](int v) { steps << v; });
    EXPECT_EQ(steps, (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(target.toPlainText(), "A、x\n\nB、y\n\n");
}

struct VerdictCase {
    const char* name;
    QString standard, student;
    QString verdict;
};

// The answers are compared as exact text, so "Ab" against "ab" is wrong.
const VerdictCase kVerdicts[] = {
    {"SameTextIsRight", "Ab", "Ab", "此题正确!"},
    {"LetterCaseCounts", "Ab", "ab", "此题不正确!"},
    {"DifferentAnswerIsWrong", "对", "错", "此题不正确!"},
};

class TrueFalseVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(TrueFalseVerdict, ComparesTheAnswersAsExactText)
{
    const VerdictCase& c = GetParam();
    ReportOnSample report;
    report.load();
    // rowOf gives the grid row of a question number. The answers are changed in the list before
    // select, so the viewer shows what the grid holds.
    const int row = report.rowOf(10);
    report.pass->questionList().setText(row, listcol::StandardAnswer, c.standard);
    report.pass->questionList().setText(row, listcol::StudentAnswer, c.student);
    report.select(10);
    EXPECT_EQ(report.choiceText(),
              "标准答案为：" + c.standard + "\n\n考生答案为：" + c.student + "\n" + c.verdict);
    // Question 10 lost its mark: the comparison is error information.
    EXPECT_EQ(report.choiceCaption(), "错误信息：");
    EXPECT_EQ(report.window->viewAction(2)->text(), "显示错误信息");
}

INSTANTIATE_TEST_SUITE_P(Answers, TrueFalseVerdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionViewer, FillInWithFullMarksShowsTheAnswersAsAnswerInformation)
{
    ReportOnSample report;
    report.load();
    report.select(11);
    // Precondition: question 11 got its full mark, so its answers are answer information and carry
    // no verdict line.
    ASSERT_EQ(report.cell(11, listcol::Obtained), report.cell(11, listcol::FullMark));
    EXPECT_TRUE(report.choiceText().startsWith("标准答案为："))
        << report.choiceText().toStdString();
    EXPECT_FALSE(report.choiceText().contains("此题"));
    EXPECT_EQ(report.choiceCaption(), "答题信息：");
    EXPECT_EQ(report.window->viewAction(2)->text(), "显示答题信息");
}

TEST(QuestionViewer, QuestionWithoutTitleRowKeepsTheTitleShownBefore)
{
    ReportOnSample report;
    report.load();
    // Question 3 loses its title row.
    report.bank()->execute("delete from tbl_title where i_questionno=3");
    report.select(2);
    const QString before = report.titleText();
    ASSERT_EQ(before, "下列设备中属于输入设备的是____。");
    report.select(3);
    // A question without a title row leaves the title area as it was, showing question 2's title.
    EXPECT_EQ(report.titleText(), before);
}

TEST(QuestionViewer, UserMarkerInTheTitleBecomesTheStudentsFolder)
{
    ReportOnSample report;
    // The title holds %user%, which the viewer replaces with the student's folder,
    // exam.ks(kTicket).
    report.bank()->execute(
        "update tbl_title set m_title='打开%user%下的文件' where i_questionno=2");
    report.load();
    report.select(2);
    EXPECT_EQ(report.titleText(), "打开" + report.exam.ks(kTicket) + "下的文件");
}

struct ModeCase {
    const char* name;
    bool field9;
    int16_t subject, part;
    QVariant analysis; // m_analysis of the question; invalid = Null
    QString shown;
};

// Only the case with AllowCreateAnswer off, ExamKind 1, UploadKind 0 and no analysis shows
// nothing. The caption stays 错误信息 in every case.
const ModeCase kModes[] = {
    {"FullModeShowsErrorInformation", true, 1, 0, {}, "第1项未完成"},
    {"FullModeForOtherSubjects", false, 4, 0, {}, "第1项未完成"},
    {"FullModeForTheWrittenPart", false, 1, 1, {}, "第1项未完成"},
    {"SimpleModeWithoutAnalysisShowsNothing", false, 1, 0, {}, ""},
    {"SimpleModeWithAnalysisShowsErrorInformation", false, 8, 0, QString("评析"), "第1项未完成"},
};

class ViewerModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ViewerModes, DecideWhetherErrorInformationIsShown)
{
    const ModeCase& c = GetParam();
    ReportOnSample report;
    {
        auto db = report.analysis();
        // The m_analysis memo column is added before the update writes to it.
        db->addField("tbl_analysispaper", "m_analysis", FieldType::Memo);
        // An invalid QVariant binds Null for the cases without analysis.
        db->execute("update tbl_analysispaper set m_error=?, m_analysis=? where i_questionno=24",
                    {QString("第1项未完成"), c.analysis});
    }
    // Inputs are changed before load, so the viewer reads them while loading.
    changeInputs(report.run, [&](RunInputs& in) { in.AllowCreateAnswer = c.field9; });
    changeInputs(report.run, [&](RunInputs& in) { in.ExamKind = c.subject; });
    changeInputs(report.run, [&](RunInputs& in) { in.UploadKind = c.part; });
    report.load();
    report.select(24);
    EXPECT_EQ(report.choiceText(), c.shown);
    EXPECT_EQ(report.choiceCaption(), "错误信息：");
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewerModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionViewer, ShowingAQuestionDeletesTheUnpackedMediaPackages)
{
    ReportOnSample report;
    report.load();
    const QString ks = report.exam.ks(kTicket);
    // Two package names the viewer clears and one it must leave alone.
    for (const char* name : {"nvmedi.zip", "nvxydoc.zip", "keep.zip"}) {
        QFile f(ks + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    report.select(24);
    EXPECT_FALSE(QFile::exists(ks + "/nvmedi.zip"));
    EXPECT_FALSE(QFile::exists(ks + "/nvxydoc.zip"));
    EXPECT_TRUE(QFile::exists(ks + "/keep.zip"));
}

TEST(QuestionViewer, HiddenExportWritesEveryQuestionToTk)
{
    ReportOnSample report;
    report.load();
    // Ctrl with a right click on the score label runs the hidden export, which confirms with the
    // single box "评分:OK".
    QTest::mouseClick(report.control<QLabel>("LblScore"), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(report.actions.boxes, QStringList{"评分:OK"});
    const QStringList lines = readLines(report.exam.root + "/bin/tk.txt");
    ASSERT_FALSE(lines.isEmpty());
    // Questions are numbered from row - 1 in the export: question 5 is 题面(rowOf(5) - 1). There is
    // one 题面 line per question, rows() - 2 in all.
    EXPECT_TRUE(lines.contains("题面(" + QString::number(report.rowOf(5) - 1)
                               + "):下列属于存储设备的是____。"));
    EXPECT_TRUE(lines.contains("答案:AC"));
    EXPECT_EQ(lines.filter(QRegularExpression("^题面\\(")).size(),
              report.pass->questionList().rows() - 2);
}

TEST(QuestionViewer, LargeOptionsLoadBehindTheProgressMask)
{
    ReportOnSample report;
    report.bank()->execute(
        "update tbl_choicevice set m_answercont=? where i_questionno=5 and c_choiceanswer='A'",
        {QString(6000, QChar(u'盘'))});
    report.load();
    report.select(5);
    auto* progress = report.control<QProgressBar>("PbUnion");
    // Four options with six progress steps each give 24, and the bar ends at its maximum.
    EXPECT_EQ(progress->maximum(), 6 * 4);
    EXPECT_EQ(progress->value(), 6 * 4);
    EXPECT_FALSE(report.control<QWidget>("PicMaskUnion")->isVisible());
    EXPECT_TRUE(report.control<QTextBrowser>("RtfChoice")->isVisible());
    EXPECT_TRUE(report.choiceText().startsWith("A、" + QString(6000, QChar(u'盘')) + "\n\nB、"));
}

TEST(QuestionViewer, ReviewButtonOpensTheShownNumberAndHidesTheReport)
{
    ReportOnSample report;
    report.load();
    report.select(5);
    QTest::mouseClick(report.control<QPushButton>("SSCommand1"), Qt::LeftButton);
    EXPECT_FALSE(report.window->isVisible());
    ReviewWindow* review = report.window->reviewWindow();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    // txtRecno shows the question's shown number over the question count, rows() - 2.
    EXPECT_EQ(review->findChild<QLineEdit*>("txtRecno")->text(),
              report.cell(5, listcol::ShownNo) + "/"
                  + QString::number(report.pass->questionList().rows() - 2));
    // Opening the review window sends nothing.
    EXPECT_TRUE(report.actions.sent.isEmpty());
}

struct MaskCase {
    const char* name;
    int optionChars; // length of option A of question 5 in Chinese characters (2 bytes each)
    bool masked;
};

// 2560 characters (5120 bytes) loads in the open; 2561 characters (5122 bytes) loads behind the
// mask.
const MaskCase kMasks[] = {
    {"LargeOptionLoadsBehindTheMask", 6000, true},
    {"OptionOfFiveThousandBytesIsLarge", 2561, true},
    {"SmallOptionsLoadInTheOpen", 2560, false},
};

class LoadingMask : public ::testing::TestWithParam<MaskCase> {};

// What the student sees at every step of the progress bar while the options load: the mask with
// the bar over the option area from the first large option on, and the options once loaded.
TEST_P(LoadingMask, CoversTheOptionsWhileLargeOnesLoad)
{
    const MaskCase& c = GetParam();
    ReportOnSample report;
    report.bank()->execute(
        "update tbl_choicevice set m_answercont=? where i_questionno=5 and c_choiceanswer='A'",
        {QString(c.optionChars, QChar(u'盘'))});
    report.load();
    auto* progress = report.control<QProgressBar>("PbUnion");
    auto* mask = report.control<QWidget>("PicMaskUnion");
    auto* options = report.control<QTextBrowser>("RtfChoice");
    bool maskSeen = false, optionsHiddenUnderMask = true, optionsSeenLocked = false;
    // The widgets are checked on every progress step, as the student would see them.
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int) {
        if (mask->isVisible()) {
            maskSeen = true;
            // Once false it stays false: the options must be hidden for every step that shows the
            // mask.
            optionsHiddenUnderMask = optionsHiddenUnderMask && !options->isVisible();
        } else if (options->isVisible() && !options->isEnabled()) {
            optionsSeenLocked = true;
        }
    });
    report.select(5);
    EXPECT_EQ(maskSeen, c.masked);
    EXPECT_TRUE(optionsHiddenUnderMask);
    EXPECT_TRUE(optionsSeenLocked); // the option area is locked from the start of the load
    // Once loading ends, the mask is gone and the options are visible and enabled again.
    EXPECT_FALSE(mask->isVisible());
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(options->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Options, LoadingMask, ::testing::ValuesIn(kMasks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionViewer, RichTextTitleShowsItsChineseTextBoldAndColoured)
{
    ReportOnSample report;
    report.load();
    report.select(1);
    EXPECT_EQ(report.titleText(), "计算机中数据的最小单位是____。");
    // Only the marked run 最小单位 is bold and red (255, 0, 0); 计算机 in the same title is not bold.
    const QTextCharFormat marked =
        FormatAt(report.control<QTextBrowser>("RtfTitle")->document(), "最小单位");
    EXPECT_EQ(marked.fontWeight(), QFont::Bold);
    EXPECT_EQ(marked.foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat plain =
        FormatAt(report.control<QTextBrowser>("RtfTitle")->document(), "计算机");
    EXPECT_NE(plain.fontWeight(), QFont::Bold);
}

TEST(QuestionViewer, RichTextOptionsKeepTheirStylesInTheOptionColours)
{
    ReportOnSample report;
    report.load();
    report.select(4);
    // The rich title holds two paragraphs, read back as two lines.
    EXPECT_EQ(report.titleText(), "下列属于操作系统的是____。\n（多选题，选全得满分）");
    EXPECT_EQ(report.choiceText(),
              "A、Linux（开源的操作系统）\n\nB、Word（文字处理软件）\n\n"
              "C、Windows（微软的操作系统）\n\nD、Excel（电子表格软件）\n\n");
    QTextDocument* options = report.control<QTextBrowser>("RtfChoice")->document();
    // Bold, italic and underline from the rich text stay. The colour is StandardOptionColour for
    // the standard options A and C and black for the others, and the font is 宋体 throughout.
    const struct {
        QString text;
        QColor colour;
        bool bold, italic, underline;
    } expected[] = {{"Linux", StandardOptionColour, true, false, false},
                    {"开源的操作系统", StandardOptionColour, false, true, false},
                    {"文字处理软件", Qt::black, false, false, true},
                    {"Windows", StandardOptionColour, true, false, false},
                    {"电子表格软件", Qt::black, true, true, false}};
    for (const auto& e : expected) {
        const QTextCharFormat f = FormatAt(options, e.text);
        EXPECT_EQ(f.foreground().color(), e.colour) << e.text.toStdString();
        EXPECT_EQ(f.fontWeight() == QFont::Bold, e.bold) << e.text.toStdString();
        EXPECT_EQ(f.fontItalic(), e.italic) << e.text.toStdString();
        EXPECT_EQ(f.fontUnderline(), e.underline) << e.text.toStdString();
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), "宋体") << e.text.toStdString();
    }
}

} // namespace
} // namespace nv::test
