// Graders that do not end within the time-out (nvscore.ini shortens it to 3 s here): the hang
// message, the one retry, and the second hang that gives up and names the question in pinglog.log.
#include "operation_paper.h"

namespace nv::test {
namespace {

// The time-out is ten times what a busy machine needs for a grader run to record its call, make
// its choice and, on a retry that does not hang, end; a hanging grader sleeps far longer.
const QByteArray kHangWait = "[Grading]\nGraderTimeoutMs=3000\n";
const QString kConvention = QStringLiteral("#Bcheck|a");
const QString kHang = QStringLiteral("*严重错误：评分时出现死机！此题约定为#Bcheck|a\r\n");
const QByteArray kHangs = "exec sleep 60\n";
// Hangs on its first run only; the retry scores 6 and writes an error line.
const QByteArray kHangsOnce =
    "d=$(dirname \"$0\")\n"
    "if [ ! -e \"$d/ran\" ]; then : > \"$d/ran\"; exec sleep 60; fi\n"
    "printf '6\\r\\n' > \"$d/score.dat\"\nprintf 'late\\r\\n' > \"$d/err.dat\"\n";

// The question being graded, as PingTypeScore leaves it in QuestionRows.
void openQuestionRows(OperationPaper& paper, int typeId)
{
    paper.grader.state().QuestionRows = paper.analysis->openRecordset(
        QStringLiteral("select * from tbl_analysispaper where i_typeid=")
        + QString::number(typeId));
}

TEST(GraderHang, SecondHangGivesUpAndNamesTheQuestion)
{
    OperationPaper paper(false, kHangWait);
    paper.addQuestion(3, 6, "10", QStringLiteral("#Bcheck|a"), std::nullopt);
    paper.addAccount(3, 6, 103);
    openQuestionRows(paper, 6);
    paper.addGrader("wordping.exe", kHangs);

    const PartResult r = paper.runPart(kConvention, "wordping.exe", 6, 3);

    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, kHang);
    EXPECT_EQ(paper.calls().size(), 2); // the first run and the one retry
    EXPECT_TRUE(paper.pingLog().contains("死机|103|6")) << paper.pingLog().join('\n').toStdString();
    EXPECT_EQ(paper.grader.state().HangCount, 0);
    EXPECT_TRUE(paper.progress.events.contains("hide"));
}

TEST(GraderHang, RetryThatEndsInTimeGivesItsScoreAfterTheHangMessage)
{
    OperationPaper paper(false, kHangWait);
    paper.addGrader("wordping.exe", kHangsOnce);

    const PartResult r = paper.runPart(kConvention, "wordping.exe");

    EXPECT_FLOAT_EQ(r.score, 6);
    EXPECT_EQ(r.message, kHang + "late\r\n");
    EXPECT_EQ(paper.calls().size(), 2);
    EXPECT_EQ(paper.grader.state().HangCount, 1);
    for (const QString& line : paper.pingLog())
        EXPECT_FALSE(line.startsWith("死机|"));
}

TEST(GraderHang, UnsettledHangMakesTheNextHangGiveUpAtOnce)
{
    OperationPaper paper(false, kHangWait);
    paper.addQuestion(4, 6, "10", QStringLiteral("#Bcheck|a"), std::nullopt);
    paper.addAccount(4, 6, 104);
    openQuestionRows(paper, 6);
    paper.grader.state().HangCount = 1;
    paper.addGrader("wordping.exe", kHangs);

    const PartResult r = paper.runPart(kConvention, "wordping.exe", 6, 4);

    EXPECT_EQ(r.message, kHang);
    EXPECT_EQ(paper.calls().size(), 1);
    EXPECT_TRUE(paper.pingLog().contains("死机|104|6"));
    EXPECT_EQ(paper.grader.state().HangCount, 0);
}

// Notes whether the window's events ran while the grader was at work (its marker file exists).
struct WatchingProgress : RecordingProgress {
    QString marker;
    bool ranWhileGrading = false;
    void processEvents() override { ranWhileGrading = ranWhileGrading || QFile::exists(marker); }
};

TEST(GraderHang, WindowEventsRunWhileTheGraderWorks)
{
    OperationPaper paper;
    WatchingProgress watching;
    watching.marker = paper.programDir + "/working";
    paper.ctx.progress = &watching;
    paper.addGrader("wordping.exe",
                    "d=$(dirname \"$0\")\n: > \"$d/working\"\nsleep 0.2\nrm \"$d/working\"\n"
                    "printf '1\\r\\n' > \"$d/score.dat\"\n");
    const PartResult r = paper.runPart(kConvention, "wordping.exe");
    EXPECT_FLOAT_EQ(r.score, 1);
    EXPECT_TRUE(watching.ranWhileGrading);
}

TEST(GraderHang, WindowsOperationRetryDropsTheDates)
{
    OperationPaper paper(false, kHangWait);
    paper.addGrader("winping", kHangsOnce);
    paper.runPart(kConvention, "winping", 4);
    ASSERT_EQ(paper.calls().size(), 2);
    EXPECT_EQ(graderFields(paper.calls()[0]).size(), 5);
    EXPECT_EQ(graderFields(paper.calls()[1]).size(), 3);
}

} // namespace
} // namespace nv::test
