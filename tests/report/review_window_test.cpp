// The theory review window (frmLiLun) opened from the report on the graded sample: its position
// text, the four moves of both button arrays on the report's list, saving the convention, "修改"
// and the media runner, the packages in the student's folder, and closing back to the report.
// The position rule is also driven on a list of 40 questions without any window.
#include "data/score_cipher.h"
#include "platform/text_file.h"
#include "report/review_window.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace nv::test {
namespace {

struct ReviewOnSample : ReportOnSample {
    QStringList mediaRuns;

    ReviewWindow* open(int questionNo)
    {
        // Replaces the media runner with one that only records the name it is given, so the tests
        // can check "修改" without starting any program.
        actions.demos.runMultimedia = [this](const QString& name) { mediaRuns << name; };
        load();
        select(questionNo);
        // Clicking SSCommand1 on the report is what opens the review window, and processEvents
        // runs pending events before the window is fetched.
        QTest::mouseClick(control<QPushButton>("SSCommand1"), Qt::LeftButton);
        QApplication::processEvents();
        // Returns whatever review window the report holds now; callers assert it is not null
        // before using it.
        return window->reviewWindow();
    }
    ReviewWindow* review() const { return window->reviewWindow(); }
    template <typename T>
    T* reviewControl(const QString& name) const
    {
        // A missing control counts as a failure that names the control, but the test goes on, so a
        // caller can still receive nullptr.
        T* found = review()->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // txtRecno shows the shown number over the question count, for example "5/40" in the
    // fifth-of-forty test at the end.
    QString position() const { return reviewControl<QLineEdit>("txtRecno")->text(); }
    // These tests treat rows()-2 as the question count and rows()-1 as the last row, because
    // questions start at grid row 2.
    int rows() const { return pass->questionList().rows(); }
    // Adds m_analysis and C_Media to tbl_analysispaper; tests that write an analysis text or a
    // media name call this before writing them.
    void addAnalysisFields()
    {
        auto db = analysis();
        db->addField("tbl_analysispaper", "m_analysis", FieldType::Memo);
        db->addField("tbl_analysispaper", "C_Media", FieldType::Text, 50);
    }
    // Reads the column as stored, so an enciphered convention comes back enciphered and the save
    // test deciphers it itself.
    QString storedConvention(int questionNo) const
    {
        return analysis()
            ->openRecordset("select m_topicans from tbl_analysispaper where i_questionno="
                            + QString::number(questionNo))
            ->text("m_topicans");
    }
};

TEST(ReviewWindow, OpensFullScreenOnTheCurrentQuestionWithTheReportHidden)
{
    ReviewOnSample report;
    report.addAnalysisFields();
    // Question 5 gets a convention with its "[YN]" marker and an analysis text, and its title
    // holds %user%, which the review must replace with the student folder.
    report.analysis()->execute(
        "update tbl_analysispaper set m_topicans='[YN]AC', m_analysis='存储设备能长期保存数据' "
        "where i_questionno=5");
    report.bank()->execute(
        "update tbl_title set m_title='把%user%下的文件存盘' where i_questionno=5");
    ReviewWindow* review = report.open(5);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    EXPECT_FALSE(report.window->isVisible());
    EXPECT_EQ(review->windowTitle(), "题面和评分约定");
    // The window takes the full size of its screen, and the picTotal panel is centred inside it.
    EXPECT_EQ(review->geometry().size(), review->screen()->geometry().size());
    auto* panel = report.reviewControl<QWidget>("picTotal");
    EXPECT_EQ(panel->geometry().center(), review->rect().center());

    // With question 5 selected, the position is that row's shown number over rows()-2 questions.
    EXPECT_EQ(report.position(),
              report.cell(5, listcol::ShownNo) + "/" + QString::number(report.rows() - 2));
    // Text1 must show i_recno from the question's tbl_account record.
    EXPECT_EQ(report.reviewControl<QLineEdit>("Text1")->text(),
              report.analysis()
                  ->openRecordset("select i_recno from tbl_account where i_questionno=5")
                  ->text("i_recno"));
    EXPECT_EQ(report.reviewControl<QTextBrowser>("rtfFace")->toPlainText(),
              "把" + report.exam.ks(kTicket) + "下的文件存盘");
    // The convention in its standard-answer form: the case marker is not shown.
    EXPECT_EQ(report.reviewControl<QTextEdit>("rtfAnalysis")->toPlainText(), "AC");
    EXPECT_EQ(report.reviewControl<QTextBrowser>("txtPingXi")->toPlainText(),
              "存储设备能长期保存数据");
    // The report's lower area with its formatting and its caption.
    EXPECT_EQ(report.reviewControl<QTextBrowser>("rtfError")->toPlainText(), report.choiceText());
    EXPECT_EQ(report.reviewControl<QLabel>("Laltitle")->text(), "选择项:");
    // Comparing the HTML as well as the text proves the lower area keeps the report's formatting.
    EXPECT_EQ(report.reviewControl<QTextBrowser>("rtfError")->toHtml(),
              report.control<QTextBrowser>("RtfChoice")->toHtml());
}

// One move of the review: the button to click, plus the data rows before and after the click.
struct MoveCase {
    const char* name;
    const char* button;
    int fromData; // data row the move starts on: 0 first, -1 last
    int toData;   // data row after the move
};

// The index in either array picks the move: 0 is previous, 1 next, 2 first and 3 last, which
// matches Command1_3 reaching the last row in the closing test. The cases at the ends prove the
// row stays put.
const MoveCase kMoves[] = {
    {"PreviousOnTheFirstRowStays", "Command1_0", 0, 0},
    {"PreviousGoesUp", "cmdP_0", 2, 1},
    {"NextGoesDown", "Command1_1", 0, 1},
    {"NextOnTheLastRowStays", "cmdP_1", -1, -1},
    {"FirstGoesToTheFirstRow", "Command1_2", 3, 0},
    {"LastGoesToTheLastRow", "cmdP_3", 0, -1},
};

class ReviewMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ReviewMoves, MoveTheReportsRowAndReload)
{
    const MoveCase& c = GetParam();
    ReviewOnSample report;
    report.load();
    const int last = report.rows() - 1;
    // Data row 0 is grid row 2 and -1 means the last grid row, so fromData 3 starts on grid row 5.
    auto rowOf = [&](int data) { return data < 0 ? last : 2 + data; };
    const int from = rowOf(c.fromData);
    report.window->grid()->setCurrentRow(from);
    QTest::mouseClick(report.control<QPushButton>("SSCommand1"), Qt::LeftButton);
    ASSERT_NE(report.review(), nullptr);
    // Clearing the field means the check below only passes if the move writes the position again.
    report.reviewControl<QLineEdit>("txtRecno")->clear(); // a reload writes it again
    // The cmdP buttons are clicked only after menuC is triggered; the Command1 buttons are clicked
    // directly.
    if (QString(c.button).startsWith("cmdP"))
        report.review()->findChild<QAction*>("menuC")->trigger();

    QTest::mouseClick(report.reviewControl<QPushButton>(c.button), Qt::LeftButton);
    QApplication::processEvents();

    const int to = rowOf(c.toData);
    // The move changes the report's own current row, which is what the review then reloads from.
    EXPECT_EQ(report.window->grid()->currentRow(), to);
    const QuestionListModel& list = report.pass->questionList();
    EXPECT_EQ(report.position(),
              list.text(to, listcol::ShownNo) + "/" + QString::number(report.rows() - 2));
    // The report's viewer follows: its title is that of the row moved to.
    EXPECT_EQ(report.reviewControl<QTextBrowser>("rtfFace")->toPlainText(), report.titleText());
}

INSTANTIATE_TEST_SUITE_P(Moves, ReviewMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
    const char* name;
    QString typed;   // the convention as the operator leaves it
    bool enciphered; // tbl_encrypt lists the answer texts
    QString stored;  // m_topicans afterwards, deciphered
};

// Only a changed, non-empty text replaces m_topicans. An empty field, or the same "AC" that was
// shown, keeps "[YN]AC" with its marker, while "AD" is stored plainly.
const SaveCase kSaves[] = {
    {"EditedConventionIsStored", "AD", false, "AD"},
    {"EmptyConventionKeepsTheStoredOne", "", false, "[YN]AC"},
    {"UnchangedConventionKeepsItsMarker", "AC", false, "[YN]AC"},
    {"EncipheredWhenAnswersAre", "AD", true, "AD"},
};

class ReviewSaves : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ReviewSaves, StoreOnlyAChangedText)
{
    const SaveCase& c = GetParam();
    ReviewOnSample report;
    QString stored = "[YN]AC";
    if (c.enciphered) {
        // Listing m_answer in tbl_encrypt makes the answer texts enciphered, so the starting value
        // is stored enciphered too. The assert below shows the window still displays it
        // deciphered.
        report.analysis()->execute("insert into tbl_encrypt (c_fieldname, i_encryptno) "
                                   "values ('m_answer', 1)");
        stored = EncipherText(stored, cipher::TextMode);
    }
    report.analysis()->execute("update tbl_analysispaper set m_topicans=? where i_questionno=5",
                               {stored});
    report.open(5);
    auto* convention = report.reviewControl<QTextEdit>("rtfAnalysis");
    ASSERT_EQ(convention->toPlainText(), "AC");
    convention->setPlainText(c.typed);
    QTest::mouseClick(report.reviewControl<QPushButton>("cmdOk"), Qt::LeftButton);

    QString now = report.storedConvention(5);
    if (c.enciphered) {
        // The raw column must differ from the plain expected text, which proves the save
        // enciphered it.
        EXPECT_NE(now, c.stored) << "stored enciphered";
        now = DecipherText(now, cipher::TextMode);
    }
    EXPECT_EQ(now, c.stored);
}

INSTANTIATE_TEST_SUITE_P(Saves, ReviewSaves, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReviewWindow, ModifyButtonFollowsTheMediaNameWithinOneTick)
{
    ReviewOnSample report;
    report.addAnalysisFields();
    report.analysis()->execute("update tbl_analysispaper set C_Media='intro' where i_questionno=5");
    report.open(5);
    auto* modif = report.reviewControl<QPushButton>("modif");
    // The 30 ms waits give the window's timer a tick to show or hide "修改" after the media name
    // changes.
    QTest::qWait(30);
    EXPECT_TRUE(modif->isVisible());
    QTest::mouseClick(modif, Qt::LeftButton);
    QTest::mouseClick(report.reviewControl<QPushButton>("Command1_1"), Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_FALSE(modif->isVisible()) << "the next question names no media file";
    // The click runs the media runner exactly once, with question 5's C_Media name, and nothing
    // runs for the next question.
    EXPECT_EQ(report.mediaRuns, QStringList{"intro"});
}

TEST(ReviewWindow, ClearsThePackagesAndWritesTheQuestionsDocumentPackage)
{
    ReviewOnSample report;
    const QString ks = report.exam.ks(kTicket);
    const QByteArray package("PK\x03\x04 package of question 5", 25);
    report.analysis()->execute("update tbl_analysispaper set O_Aimcont=? where i_questionno=5",
                               {package});
    report.load();
    // Both package files exist before the review opens. Opening it deletes nvmedi.zip and rewrites
    // nvxydoc.zip with the question's O_Aimcont bytes.
    for (const char* name : {"nvmedi.zip", "nvxydoc.zip"}) {
        QFile f(ks + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    report.select(5);
    QTest::mouseClick(report.control<QPushButton>("SSCommand1"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(ks + "/nvmedi.zip"));
    QFile doc(ks + "/nvxydoc.zip");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    EXPECT_EQ(doc.readAll(), package);
}

TEST(ReviewWindow, ClosingShowsTheReportAtTheRowLastMovedTo)
{
    ReviewOnSample report;
    report.open(5);
    // Command1_3 moves to the last row, so after closing, the report must sit there rather than on
    // question 5.
    QTest::mouseClick(report.reviewControl<QPushButton>("Command1_3"), Qt::LeftButton);
    QTest::mouseClick(report.reviewControl<QPushButton>("exit"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(report.window->isVisible());
    EXPECT_EQ(report.window->grid()->currentRow(), report.rows() - 1);
    // actions.sent stays empty when the review closes.
    EXPECT_TRUE(report.actions.sent.isEmpty()) << "closing the review hands nothing in";
}

TEST(ReviewWindow, PopupItemOpensItToo)
{
    ReviewOnSample report;
    report.load();
    report.select(24);
    // The report's popup item mnufileshow opens the same review window. For question 24, the lower
    // caption follows the report's choiceCaption.
    report.window->findChild<QAction*>("mnufileshow")->trigger();
    ASSERT_NE(report.review(), nullptr);
    EXPECT_TRUE(report.review()->isVisible());
    EXPECT_EQ(report.reviewControl<QLabel>("Laltitle")->text(), report.choiceCaption());
}

TEST(ReviewWindow, WidgetsCarryTheirCaptionsAsAccessibleNames)
{
    ReviewOnSample report;
    report.open(5);
    // Every button's accessible name equals its caption; labels, line edits and text edits only
    // need a non-empty name.
    for (QPushButton* b : report.review()->findChildren<QPushButton*>())
        EXPECT_EQ(b->accessibleName(), b->text()) << b->objectName().toStdString();
    for (QWidget* w : report.review()->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QTextEdit*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
}

TEST(ReviewWindow, AnUnreadableBankIsLoggedAndTheWindowStillOpens)
{
    ReviewOnSample report;
    report.load();
    // Renaming pbase.mdb makes the bank unreadable. The window must still open, and NVScore.log in
    // the student folder must hold a line naming frmlilun.
    QFile::rename(report.exam.pf(kTicket) + "/pbase.mdb", report.exam.pf(kTicket) + "/gone.mdb");
    report.select(5);
    QTest::mouseClick(report.control<QPushButton>("SSCommand1"), Qt::LeftButton);
    ASSERT_NE(report.review(), nullptr);
    QFile log(report.exam.ks(kTicket) + "/NVScore.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(decodeText(log.readAll()).contains("错误来自frmlilun"));
}

// A picture for a person to look at (screenshots/review_window.png); nothing in the panel is cut.
TEST(ReviewWindow, SavesAPictureOfTheWindow)
{
    ReviewOnSample report;
    report.addAnalysisFields();
    report.analysis()->execute("update tbl_analysispaper set m_topicans='[YN]AC', "
                               "m_analysis='硬盘和光盘都能长期保存数据', "
                               "C_Media='disk' where i_questionno=5");
    report.open(5);
    QTest::qWait(30);
    const QImage picture = report.review()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    auto* panel = report.reviewControl<QWidget>("picTotal");
    // The panel must fit inside the window, and every visible button must be at least as wide as
    // its size hint so no caption is cut.
    EXPECT_TRUE(report.review()->rect().contains(panel->geometry()));
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->isVisibleTo(panel)) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        }
    // The picture goes to a screenshots folder beside the test executable, which mkpath creates
    // when it is missing.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    ASSERT_TRUE(picture.save(folder + "/review_window.png"));
}

// The position without windows: the fifth of 40 questions.
struct FortyQuestions : ReviewReport {
    // Rows 0 and 1 hold no question. Rows 2 to 41 get question numbers 1002 to 1041 and shown
    // numbers 1 to 40.
    QuestionListModel model;
    // Row 6 carries shown number 5, so the position starts as "5/40".
    int row = 6;
    FortyQuestions()
    {
        model.setRows(42);
        for (int r = 2; r < 42; ++r) {
            model.setText(r, listcol::QuestionNo, QString::number(1000 + r));
            model.setText(r, listcol::ShownNo, QString::number(r - 1));
        }
    }
    const QuestionListModel& list() const override { return model; }
    int currentRow() const override { return row; }
    // Records the controller's moves in row, so the test reads where each move landed.
    void moveTo(int r) override { row = r; }
    QTextDocumentFragment lowerArea() const override { return {}; }
    QString lowerAreaCaption() const override { return "错误信息："; }
    void showReport() override {}
    void endRun(int) override {}
};

TEST(ReviewController, FifthOfFortyReadsFiveOfForty)
{
    ReviewOnSample report;
    report.load();
    FortyQuestions forty;
    // The controller runs directly over the fake list, with the sample's folders, analysis
    // database and log, and no window.
    ReviewController review(forty,
                            {report.exam.ks(kTicket),
                             report.exam.pf(kTicket),
                             report.run.AnalysisDb.get(),
                             &report.pass->context().log(),
                             {}});
    review.load();
    EXPECT_EQ(review.position(), "5/40");
    review.move(ReviewMove::Last);
    EXPECT_EQ(review.position(), "40/40");
    review.move(ReviewMove::Next);
    // Next on the last row leaves the row at 41 without wrapping; First then Previous stays on row
    // 2, which reads "1/40".
    EXPECT_EQ(forty.row, 41);
    review.move(ReviewMove::First);
    review.move(ReviewMove::Previous);
    EXPECT_EQ(review.position(), "1/40");
}

} // namespace
} // namespace nv::test
