// The manual-start window on copies of the sample exam, and the wait window as the grading pass's
// progress sink.
#include "e2e/grading_sample.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "report/start_window.h"
#include "report/wait_window.h"
#include "report/window_fakes.h"
#include "run/run_context.h"
#include "support/run_inputs_change.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// The two tickets the sample's client.mdb lists, in that order.
const QString Ticket1 = QStringLiteral("4112999999010001");
const QString Ticket2 = QStringLiteral("4112999999010002");

// Collects the box's items in order, so whole lists can be compared.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Each test gets a fresh copy of the sample exam, a run context and scripted dialogs. startedWith
// records the database path of every start the window hands over.
class StartWindowTest : public ::testing::Test {
protected:
    SampleExam exam;
    RunContext rs;
    ScriptedDialogs dialogs;
    QList<QString> startedWith; // path of each analysis.mdb handed over

    // The start callback takes the opened database and only records its path, so no grading runs.
    std::unique_ptr<StartWindow> open()
    {
        return std::make_unique<StartWindow>(
            exam.root, rs, dialogs,
            [this](std::unique_ptr<Database> db) { startedWith << db->path(); });
    }
    static QComboBox* box(StartWindow& w, const char* name)
    {
        return w.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    static QCheckBox* check(StartWindow& w, const char* name)
    {
        return w.findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    static void clickOk(StartWindow& w)
    {
        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    }
    // Builds the cleaned full path of an entry under the exam root, in the form the window's
    // proposals are compared to.
    QString path(const QString& name) const { return QDir::cleanPath(exam.root + "/" + name); }
};

TEST_F(StartWindowTest, ListsTheTicketsOfClientMdbAndProposesTheFirstTicketsFolders)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("系统评分模块"));
    EXPECT_EQ(items(box(*w, "cmdID")), QStringList({Ticket1, Ticket2}));
    EXPECT_EQ(box(*w, "cmdID")->currentText(), Ticket1);
    EXPECT_EQ(box(*w, "txtKsPath")->currentText(), exam.ks(Ticket1));
    EXPECT_EQ(box(*w, "txtPfPath")->currentText(), exam.pf(Ticket1));
    // Both folder lists hold the same entries: the grading folder (the bare ticket) first, then
    // the student folder (the ticket's .bak entry).
    const QStringList both = {exam.pf(Ticket1), exam.ks(Ticket1)};
    EXPECT_EQ(items(box(*w, "txtKsPath")), both);
    EXPECT_EQ(items(box(*w, "txtPfPath")), both);
}

struct ProposalCase {
    const char* name;
    QString ticket;
    QStringList extraFolders;
    QStringList extraFiles;
    QString ks;         // entry name proposed as the student folder ("" none)
    QString pf;         // entry name proposed as the grading-database folder
    QStringList listed; // entry names both lists hold, in listing order
};

TEST_F(StartWindowTest, ProposesTheFoldersOfTheSelectedTicket)
{
    const QString t1 = Ticket1;
    // Proposals follow the ticket's entries under the root. The .bak match ignores case, and a
    // later .bak entry beats an earlier one. An entry with another dot is listed but never
    // proposed, and an unknown ticket empties both boxes and both lists.
    const QList<ProposalCase> cases = {
        {"second ticket", Ticket2, {}, {}, Ticket2 + ".bak", Ticket2, {Ticket2, Ticket2 + ".bak"}},
        {"later .bak entry wins",
         t1,
         {t1 + "x.BAK"},
         {},
         t1 + "x.BAK",
         t1,
         {t1, t1 + ".bak", t1 + "x.BAK"}},
        {"name with another dot is listed, not proposed",
         t1,
         {},
         {t1 + ".txt"},
         t1 + ".bak",
         t1,
         {t1, t1 + ".bak", t1 + ".txt"}},
        {"no entry of the ticket", QStringLiteral("999"), {}, {}, {}, {}, {}},
    };
    // Each case creates its extra entries, opens a new window, and removes them afterwards, so the
    // next case sees only the sample's entries.
    for (const ProposalCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : c.extraFolders)
            ASSERT_TRUE(QDir().mkpath(path(f)));
        for (const QString& f : c.extraFiles) {
            QFile file(path(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        auto w = open();
        // The edit text is set as well, so the box agrees with the ticket that selectTicket
        // proposes folders for.
        box(*w, "cmdID")->setEditText(c.ticket);
        w->selectTicket(c.ticket);
        EXPECT_EQ(box(*w, "txtKsPath")->currentText(), c.ks.isEmpty() ? QString() : path(c.ks));
        EXPECT_EQ(box(*w, "txtPfPath")->currentText(), c.pf.isEmpty() ? QString() : path(c.pf));
        QStringList listed;
        for (const QString& n : c.listed)
            listed << path(n);
        EXPECT_EQ(items(box(*w, "txtKsPath")), listed);
        EXPECT_EQ(items(box(*w, "txtPfPath")), listed);
        for (const QString& f : c.extraFolders)
            QDir(path(f)).removeRecursively();
        for (const QString& f : c.extraFiles)
            QFile::remove(path(f));
    }
}

TEST_F(StartWindowTest, LoadingUnhidesHiddenFoldersUnderTheRootOnly)
{
    const QString folder = path(Ticket1 + ".bak");
    const QString file = path(QStringLiteral("readme.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Opening the window clears Hidden on the folder under the root but keeps Archive. The hidden
    // file stays hidden, and the unhidden folder is still proposed.
    setAttributes(folder, attr::Hidden | attr::Archive);
    setAttributes(file, attr::Hidden);

    auto w = open();

    EXPECT_EQ(getAttributes(folder) & (attr::Hidden | attr::Archive), attr::Archive);
    EXPECT_EQ(getAttributes(file) & attr::Hidden, attr::Hidden);
    EXPECT_EQ(box(*w, "txtKsPath")->currentText(), exam.ks(Ticket1));
}

TEST_F(StartWindowTest, WithoutClientMdbTheTicketListIsEmpty)
{
    // Without client.mdb the window still opens, with no ticket and no proposed student folder.
    ASSERT_TRUE(QFile::remove(exam.root + "/sysdata/client.mdb"));
    auto w = open();
    EXPECT_EQ(box(*w, "cmdID")->count(), 0);
    EXPECT_EQ(box(*w, "txtKsPath")->currentText(), QString());
}

TEST_F(StartWindowTest, OkAsksWhetherTheFoldersAreRightAndYesStartsGrading)
{
    auto w = open();
    w->show();
    check(*w, "Check2")->setChecked(true);
    clickOk(*w);

    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("yesno"));
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("路径是否正确"));
    // The question puts "\r" after each caption and "\r\n" between the two paths.
    EXPECT_EQ(dialogs.asked[0].text,
              QStringLiteral("考试路径:\r") + exam.ks(Ticket1) + QStringLiteral("\r\n评分库路径:\r")
                  + exam.pf(Ticket1));
    // A yes opens the analysis.mdb of the grading folder and hands it over once, then hides the
    // window.
    ASSERT_EQ(startedWith.size(), 1);
    EXPECT_EQ(startedWith[0], exam.pf(Ticket1) + "/analysis.mdb");
    EXPECT_FALSE(w->isVisible());
    // The run's inputs take the ticket and both folders. ShowReport, HandUpMode, AllowCreateAnswer
    // and AllowRegrade are on. With Check2 ticked, SubjectiveOnly is on while SubjectiveMode stays
    // off.
    EXPECT_EQ(rs.inputs().StudentID, Ticket1);
    EXPECT_EQ(rs.inputs().KsPath, exam.ks(Ticket1));
    EXPECT_EQ(rs.inputs().PfPath, exam.pf(Ticket1));
    EXPECT_TRUE(rs.inputs().ShowReport);
    EXPECT_TRUE(rs.inputs().HandUpMode);
    EXPECT_TRUE(rs.inputs().AllowCreateAnswer);
    EXPECT_TRUE(rs.inputs().AllowRegrade);
    EXPECT_FALSE(rs.inputs().SubjectiveMode);
    EXPECT_TRUE(rs.inputs().SubjectiveOnly);
}

TEST_F(StartWindowTest, NoShowsTheWindowAgainWithoutGrading)
{
    auto w = open();
    w->show();
    // Answering no leaves the window visible and starts nothing.
    dialogs.yes = false;
    clickOk(*w);
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(startedWith.isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(StartWindowTest, AnEmptyTicketIsAskedFor)
{
    auto w = open();
    w->show();
    // An empty ticket is met with a single inform dialog and no yes/no question.
    box(*w, "cmdID")->setEditText(QString());
    clickOk(*w);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("inform"));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("请输入考生的考号"));
    EXPECT_TRUE(startedWith.isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(StartWindowTest, SubjectiveGradingOnceChosenStaysOnForTheRun)
{
    auto w = open();
    // Ticking Check1 turns SubjectiveMode on. Unticking it before a second OK does not turn it
    // off, and both OKs start a run.
    check(*w, "Check1")->setChecked(true);
    clickOk(*w);
    EXPECT_TRUE(rs.inputs().SubjectiveMode);
    check(*w, "Check1")->setChecked(false);
    clickOk(*w);
    EXPECT_TRUE(rs.inputs().SubjectiveMode);
    EXPECT_EQ(startedWith.size(), 2);
}

TEST_F(StartWindowTest, AGradingFolderWithoutAnalysisMdbIsReportedAndTheWindowComesBack)
{
    const QString empty = path(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    auto w = open();
    w->show();
    box(*w, "txtPfPath")->setEditText(empty);
    clickOk(*w);
    // The first dialog is the yes/no question. The second informs, under the title 评分, that
    // analysis.mdb is missing.
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].kind, QStringLiteral("inform"));
    EXPECT_EQ(dialogs.asked[1].title, QStringLiteral("评分"));
    EXPECT_TRUE(dialogs.asked[1].text.contains(QStringLiteral("analysis.mdb")))
        << dialogs.asked[1].text.toStdString();
    EXPECT_TRUE(startedWith.isEmpty());
    EXPECT_TRUE(w->isVisible());
}

// The caller may refuse the chosen folders once the database is open (a result file named in
// place of the paper's database, say): the operator reads why and picks again.
TEST_F(StartWindowTest, AStartTheCallerRefusesIsReportedAndTheWindowComesBack)
{
    bool refused = false;
    // The callback throws RunError after the database opens. Its message is shown word for word in
    // an inform dialog, and the window stays visible.
    StartWindow w(exam.root, rs, dialogs, [&](std::unique_ptr<Database>) {
        refused = true;
        throw RunError(75, QStringLiteral("option --result-json: the run's database"));
    });
    w.show();
    clickOk(w);
    EXPECT_TRUE(refused);
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].kind, QStringLiteral("inform"));
    EXPECT_EQ(dialogs.asked[1].title, QStringLiteral("评分"));
    EXPECT_EQ(dialogs.asked[1].text, QStringLiteral("option --result-json: the run's database"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(StartWindowTest, BrowseButtonsPutTheChosenFolderInTheirField)
{
    struct Case {
        const char* button;
        const char* field;
        QString prompt;
    };
    // Each browse button must show its own prompt and fill its own field.
    const QList<Case> cases = {
        {"cmdKsPath", "txtKsPath", QStringLiteral("请选择考生考试路径")},
        {"cmdPfPath", "txtPfPath", QStringLiteral("请选择考生评分库的路径")}};
    auto w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(c.button));
        const QString before = box(*w, c.field)->currentText();
        // asked is cleared for each case, so index 1 is the prompt of the second click. An empty
        // folder stands for a cancelled choice, which leaves the field unchanged.
        dialogs.asked.clear();
        dialogs.folder.clear(); // cancelled
        b->click();
        EXPECT_EQ(box(*w, c.field)->currentText(), before);
        dialogs.folder = QStringLiteral("/somewhere/chosen");
        b->click();
        EXPECT_EQ(box(*w, c.field)->currentText(), QStringLiteral("/somewhere/chosen"));
        ASSERT_EQ(dialogs.asked.size(), 2);
        EXPECT_EQ(dialogs.asked[1].text, c.prompt);
    }
}

// The wait window.

TEST(WaitWindowTest, DotsMoveAfterTheTicketNumberEveryTick)
{
    RunContext rs;
    changeInputs(rs, [&](RunInputs& in) { in.StudentID = QStringLiteral("4112999999010001"); });
    WaitWindow w(rs);
    EXPECT_EQ(w.caption(), QStringLiteral("系统正在处理数据，请等待"));
    EXPECT_EQ(w.timer()->interval(), 200);
    const QString head = QStringLiteral("正在处理 4112999999010001 数据");
    // Each 200 ms tick adds one dot after the ticket line, up to six. The seventh tick drops back
    // to the bare line, so ticks 1 to 9 give 0 to 6 dots, then 0 and 1.
    const QStringList expected = {head,          head + ".",     head + "..",     head + "...",
                                  head + "....", head + ".....", head + "......", head,
                                  head + "."};
    for (int i = 0; i < expected.size(); ++i) {
        w.tick();
        EXPECT_EQ(w.caption(), expected[i]) << "tick " << i + 1;
    }
}

TEST(WaitWindowTest, Label2FollowsTheProgressSink)
{
    RunContext rs;
    WaitWindow w(rs);
    // The window is driven only through its ProgressSink interface. Every message, including an
    // empty one, appears in message().
    ProgressSink& sink = w;
    sink.showWait();
    for (const QString& text :
         {QStringLiteral("正在评分 Word 题"), QStringLiteral("第 3 题"), QString()}) {
        sink.setMessage(text);
        EXPECT_EQ(w.message(), text);
    }
    sink.hideWait();
}

TEST(WaitWindowTest, CoversTheScreenWhileShownAndTicksOnlyThen)
{
    RunContext rs;
    WaitWindow w(rs);
    w.showWait();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // While shown, the window stays on top and covers the primary screen, and its timer runs;
    // hiding it stops the timer.
    EXPECT_EQ(w.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(w.timer()->isActive());
    w.hideWait();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.timer()->isActive());
}

// The pass grades right after showWait() without letting events run: a window not painted by then
// would cover the screen as a bare black rectangle, its text missing, until the report replaces it.
TEST(WaitWindowTest, IsOnTheScreenWithItsTextWhenShowWaitReturns)
{
    // Counts the Paint events that reach the window without consuming them.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    RunContext rs;
    WaitWindow w(rs);
    w.installEventFilter(&counter);
    w.showWait();
    ASSERT_NE(w.windowHandle(), nullptr);
    // No events are processed here, so the window must already be exposed and painted once before
    // showWait returns.
    EXPECT_TRUE(w.windowHandle()->isExposed());
    EXPECT_GE(counter.paints, 1);
    w.hideWait();
}

TEST(WaitWindowTest, SystemKeysAreLockedOnlyWhenAskedAndOnlyWhileShown)
{
    // Both settings are tried. The keys are locked and the keyboard grabbed only when
    // LockSystemKeys asks for it, and hideWait always releases both.
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock);
        RunContext rs;
        changeInputs(rs, [&](RunInputs& in) { in.LockSystemKeys = lock; });
        WaitWindow w(rs);
        w.showWait();
        EXPECT_EQ(w.keysLocked(), lock);
        EXPECT_EQ(QWidget::keyboardGrabber() == &w, lock);
        w.hideWait();
        EXPECT_FALSE(w.keysLocked());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    }
}

} // namespace
} // namespace nv::test
