// What a student could once run into in the report window: F5 after scrolling the list, a manual
// run after its hand-in (and with "是主观题"), the comparison text in a choice option's colour, the
// type column sized before its names were there, the caption's folder, Qt's own buttons in
// English, a hand-in that froze the window while the clipboard was served, and the demonstration
// button that could never be enabled.
#include "report_fixture.h"
#include "ui/qt_translation.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>

namespace nv::test {
namespace {

// The window is cut to 400 pixels high so the list overflows and the wheel can move its scroll
// bar; F5 is then pressed with the list scrolled, and the window must stay open, unfinished, with
// a list as long as the pass's own model.
TEST(ReportFaults, F5AfterScrollingTheListRegradesAndShowsTheReportAgain)
{
    ReportOnSample report;
    report.load();
    QuestionGrid* grid = report.window->grid();
    report.window->resize(report.window->width(), 400); // fewer rows than questions on screen
    QApplication::processEvents();
    // Selecting question 1 and clicking its cell puts the focus on the grid's current row before
    // the wheel events and the key arrive.
    report.select(1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->currentIndex()).center());
    for (int notch = 0; notch < 3; ++notch) {
        const QPoint at = grid->viewport()->rect().center();
        // Each notch is an angle delta of -120, one wheel step downwards; three are sent straight
        // to the viewport, so no real mouse is needed.
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    }
    QApplication::processEvents();
    // If nothing scrolled, the F5 check below would not cover a scrolled list, so the test stops
    // here.
    ASSERT_GT(grid->verticalScrollBar()->value(), 0) << "the list scrolled";

    QTest::keyClick(grid, Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_TRUE(report.window->isVisible());
    EXPECT_FALSE(report.window->isFinished());
    // The row counts match only if the grid shows the list that the regrade built.
    EXPECT_EQ(grid->model()->rowCount(), report.pass->questionList().rows());
}

// With ManualStart, handing in sends its text once and hides the window. The outcome is set to
// BackToManualStart, and the window is not finished.
TEST(ReportFaults, ManualRunGoesBackToItsStartWindowAfterHandingIn)
{
    ReportOnSample report;
    changeInputs(report.run, [](RunInputs& in) { in.ManualStart = true; });
    report.load();
    QTest::mouseClick(report.control<QPushButton>("HandUp"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(report.window->controller().outcome(), BackToManualStart);
    EXPECT_FALSE(report.window->isFinished());
    EXPECT_FALSE(report.window->isVisible());
    ASSERT_EQ(report.actions.sent.size(), 1);
    // The parts are 30.6 theory, 37. for the rest and 67.6 total, since 30.6 + 37 = 67.6.
    EXPECT_EQ(report.actions.sent[0].first, "交卷|30.6|37.|67.6");
}

// With SubjectiveMode as well, the window is never shown. After Timer1 a hand-in must already have
// been sent, and the outcome is the same as a manual hand-in.
TEST(ReportFaults, HiddenSubjectiveRunHandsInInsteadOfWaitingForEver)
{
    ReportOnSample report;
    changeInputs(report.run, [](RunInputs& in) {
        in.ManualStart = true;
        in.SubjectiveMode = true;
    });
    report.load();
    // qWait runs the event loop in real time; the fixture's advance() only drives tmrShow and
    // plays no part here.
    QTest::qWait(50); // Timer1
    EXPECT_FALSE(report.window->isVisible());
    EXPECT_EQ(report.window->controller().outcome(), BackToManualStart);
    ASSERT_EQ(report.actions.sent.size(), 1);
    EXPECT_TRUE(report.actions.sent[0].first.startsWith("交卷|"));
}

// Question 5 shows its standard options in colour. Question 10 then fills the same browser with
// comparison text, and no fragment of that text may keep a foreground brush.
TEST(ReportFaults, ComparisonTextKeepsTheDefaultColourAfterAChoiceQuestion)
{
    ReportOnSample report;
    report.load();
    report.select(5); // options, the standard ones coloured
    report.select(10);
    ASSERT_TRUE(report.choiceText().startsWith("标准答案为："))
        << report.choiceText().toStdString();
    QTextDocument* shown = report.control<QTextBrowser>("RtfChoice")->document();
    // Every fragment of every block is checked, so a colour on any run of text fails the test and
    // prints that text.
    for (QTextBlock b = shown->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                << it.fragment().text().toStdString();
}

TEST(ReportFaults, TypeColumnFitsTheLongestTypeName)
{
    ReportOnSample report;
    report.load();
    QuestionGrid* grid = report.window->grid();
    const QuestionListModel& list = report.pass->questionList();
    int widest = 0;
    QString name;
    // The scan starts at row 2, as the fixture's rowOf does, and keeps the name with the widest
    // advance in the grid's font.
    for (int r = 2; r < list.rows(); ++r) {
        const int w = grid->fontMetrics().horizontalAdvance(list.text(r, listcol::TypeName));
        if (w > widest) {
            widest = w;
            name = list.text(r, listcol::TypeName);
        }
    }
    // This makes sure the width check below measures a Windows-operation name, the longest in the
    // sample.
    ASSERT_TRUE(name.startsWith("Windows")) << name.toStdString();
    // GT rather than GE: the column must be wider than the text itself.
    EXPECT_GT(grid->columnWidth(listcol::TypeName), widest);
}

TEST(ReportFaults, CaptionShowsTheFolderWithoutATrailingBackslash)
{
    ReportOnSample report;
    // The caption must still equal the one built from exam.ks(kTicket), without the backslash
    // added here.
    changeInputs(report.run, [](RunInputs& in) { in.KsPath += "\\"; }); // a client writes it so
    report.load();
    EXPECT_EQ(report.window->windowTitle(),
              "考生:" + kTicket + "  考生文件夹:" + report.exam.ks(kTicket));
}

TEST(ReportFaults, QtsOwnButtonsSpeakChinese)
{
    QString problem;
    // The problem text is printed only if installing fails.
    ASSERT_TRUE(installQtTranslation(*QCoreApplication::instance(), "zh_CN", &problem))
        << problem.toStdString();
    QMessageBox box(QMessageBox::Question, "评分", "?", QMessageBox::Yes | QMessageBox::No);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Both captions are read while the translation is installed, before the translators are
    // removed below.
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString ok = buttons.button(QDialogButtonBox::Ok)->text();
    // Every translator is removed before any EXPECT can fail, so later tests in the process see
    // Qt's untranslated texts.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    EXPECT_TRUE(yes.contains("是")) << yes.toStdString();
    EXPECT_TRUE(ok.contains("确定")) << ok.toStdString();
    // An unknown locale fails, and the problem text names the qtbase file it could not load.
    EXPECT_FALSE(installQtTranslation(*QCoreApplication::instance(), "xx_XX", &problem));
    EXPECT_TRUE(problem.contains("qtbase_xx_XX.qm")) << problem.toStdString();
}

// Without an exam client nobody fetches the text and it is served for its whole time.
TEST(ReportFaults, HandInServesTheClipboardWithoutFreezingTheWindow)
{
    ReportOnSample report;
    // The hand-in serves the clipboard for 400 ms.
    report.actions.serveMs = 400;
    report.load();
    int ticks = 0;
    bool hiddenWhileServed = true;
    QTimer events;
    // Each tick counts and records whether the window was hidden; a single tick with the window
    // shown makes the flag false for good.
    QObject::connect(&events, &QTimer::timeout, [&] {
        ++ticks;
        hiddenWhileServed = hiddenWhileServed && !report.window->isVisible();
    });
    // Ticks every 20 ms give up to 20 over 400 ms. At least 5, or 100 ms worth, can only happen if
    // the event loop ran during the click.
    events.start(20);
    QTest::mouseClick(report.control<QPushButton>("HandUp"), Qt::LeftButton);
    EXPECT_GE(ticks, 5) << "window events ran while the clipboard was served";
    EXPECT_TRUE(hiddenWhileServed) << "the report is gone while the client is served";
    EXPECT_TRUE(report.window->isFinished());
    ASSERT_EQ(report.actions.sent.size(), 1);
}

TEST(ReportFaults, DemonstrationButtonFollowsTheDemonstrationHooks)
{
    ReportOnSample report;
    report.parameters.IsDemo = true;
    QList<int> asked, played;
    // The hook answers yes only for question 24, so the button must be enabled there and disabled
    // on question 5.
    report.actions.demos.demoExists = [&](int q) {
        asked << q;
        return q == 24;
    };
    report.actions.demos.playDemo = [&](int q) { played << q; };
    report.load();
    auto* demo = report.control<QPushButton>("cmdDemo");
    report.select(24);
    EXPECT_TRUE(demo->isVisible());
    EXPECT_TRUE(demo->isEnabled());
    QTest::mouseClick(demo, Qt::LeftButton);
    EXPECT_EQ(played, QList<int>{24});
    report.select(5);
    EXPECT_FALSE(demo->isEnabled());
    // This shows that the enabled state came from asking the hook about question 24.
    EXPECT_TRUE(asked.contains(24));
}

} // namespace
} // namespace nv::test
