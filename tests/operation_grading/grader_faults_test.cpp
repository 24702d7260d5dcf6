// Grader programs that misbehave: children left running by a hung grader, result files left by
// someone else, scores outside the part's marks or beyond single precision, and a link planted
// where the Outlook copy goes.
#include "operation_paper.h"
#include "platform/text_file.h"

#include <QDirIterator>
#include <QThread>

#include <unistd.h>

namespace nv::test {
namespace {

// A 300 ms time-out makes the hanging grader below be given up quickly.
const QByteArray kShortWait = "[Grading]\nGraderTimeoutMs=300\n";
const QString kNoScoreFile = QStringLiteral("错误：没有生成评分文件！");

TEST(GraderFaults, ChildrenOfAHungGraderAreEndedWithIt)
{
    OperationPaper paper(false, kShortWait);
    // Its child writes a score once the grader is long given up; the grader waits without exec.
    paper.addGrader("hangs.exe",
                    "d=$(dirname \"$0\")\n"
                    "(sleep 1; printf '9\\r\\n' > \"$d/score.dat\"; : > \"$d/orphan\") &\n"
                    "sleep 30\n");
    // A grader that writes nothing shows whether a score file from the first grader's child leaks
    // into the next part.
    paper.addGrader("silent.exe", "exit 0\n");

    const PartResult hung = paper.runPart(QStringLiteral("#Bcheck|a"), "hangs.exe", 6, 1);
    QThread::msleep(1500); // the child would have written by now
    const PartResult next = paper.runPart(QStringLiteral("#Bcheck|b"), "silent.exe", 6, 2);

    EXPECT_FLOAT_EQ(hung.score, 0);
    // No orphan marker means the child was ended together with the hung grader rather than left to
    // finish.
    EXPECT_FALSE(QFile::exists(paper.programDir + "/orphan"));
    EXPECT_FALSE(QFile::exists(paper.programDir + "/score.dat"));
    EXPECT_FLOAT_EQ(next.score, 0);
    // The next part must not pick up the 9 the child would have written, and reports the missing
    // score file instead.
    EXPECT_EQ(next.message, kNoScoreFile);
}

TEST(GraderFaults, ChildLeftRunningByAGraderThatEndedIsEndedToo)
{
    OperationPaper paper;
    // This grader ends normally and scores 3, but its background child would create the orphan
    // marker a second later.
    paper.addGrader("leaves.exe",
                    "d=$(dirname \"$0\")\n"
                    "(sleep 1; : > \"$d/orphan\") &\n"
                    "printf '3\\r\\n' > \"$d/score.dat\"\n");
    const PartResult r = paper.runPart(QStringLiteral("#Bcheck|a"), "leaves.exe");
    QThread::msleep(1500);
    EXPECT_FLOAT_EQ(r.score, 3);
    EXPECT_FALSE(QFile::exists(paper.programDir + "/orphan"));
}

// One result file planted before the grader runs, in the program folder or the student folder.
struct StaleCase {
    const char* name;
    const char* folder; // "program" or "student"
    const char* file;
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class StaleResultFileTest : public testing::TestWithParam<StaleCase> {};

TEST_P(StaleResultFileTest, IsRemovedBeforeTheGraderStarts)
{
    OperationPaper paper;
    const QString folder =
        QByteArray(GetParam().folder) == "program" ? paper.programDir : paper.ksPath;
    OperationPaper::writeFile(folder + u'/' + GetParam().file, "9\r\n");
    // The file is made read-only for its owner; it must still be removed.
    ASSERT_TRUE(QFile::setPermissions(folder + u'/' + GetParam().file, QFile::ReadOwner));
    paper.addGrader("silent.exe", "exit 0\n");

    const PartResult r = paper.runPart(QStringLiteral("#Bcheck|a"), "silent.exe");

    // silent.exe writes nothing, so a score of 0 with the no-file message shows the planted file
    // was removed before the run, not read.
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, kNoScoreFile);
    EXPECT_FALSE(QFile::exists(folder + u'/' + GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StaleResultFileTest,
    testing::Values(StaleCase{"ScoreInTheProgramFolder", "program", "score.dat"},
                    StaleCase{"ScorePlantedInTheStudentFolder", "student", "score.dat"},
                    StaleCase{"ErrorsInTheStudentFolder", "student", "err.dat"},
                    StaleCase{"ErrorsWithCapitalsInTheProgramFolder", "program", "Err.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case gives the text written to score.dat, the score expected after keeping it within 0 and
// the part's full marks, and whether the log reports the correction.
struct RangeCase {
    const char* name;
    QByteArray written;
    float stored;
    bool logged;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ScoreRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ScoreRangeTest, ScoreIsKeptWithinThePartsMarks)
{
    const RangeCase& c = GetParam();
    OperationPaper paper;
    paper.addScoringGrader("wordping.exe", c.written);

    // The part has full marks 10 and is question 3, which is the question the log line must name.
    const PartResult r = paper.runPart(QStringLiteral("#Bcheck|a"), "wordping.exe", 6, 3, 10);

    EXPECT_FLOAT_EQ(r.score, c.stored);
    EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, c.stored);
    // The log line appears only for scores that had to be corrected, so "7" and "10" log nothing
    // while "99999", "-5" and "1e38" do.
    EXPECT_EQ(paper.logHas(QStringLiteral("评分程序“wordping.exe”给第3题的分数")), c.logged);
    EXPECT_EQ(r.message, QString());
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreRangeTest,
                         testing::Values(RangeCase{"WithinMarks", "7", 7, false},
                                         RangeCase{"FullMarks", "10", 10, false},
                                         RangeCase{"FarAboveFullMarks", "99999", 10, true},
                                         RangeCase{"Negative", "-5", 0, true},
                                         RangeCase{"LargestSingle", "1e38", 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraderFaults, ScoreBeyondSinglePrecisionIsTheRunTimeError)
{
    OperationPaper paper;
    // 1e39 is beyond the largest float (about 3.4e38), so reading it becomes error 6 rather than
    // being clipped to full marks.
    paper.addScoringGrader("wordping.exe", "1e39");
    const PartResult r = paper.runPart(QStringLiteral("#Bcheck|a"), "wordping.exe");
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, QStringLiteral("*错误：评分时出现错误！错误号为6错误内容：溢出"));
    // The score file is deleted even though reading it failed.
    EXPECT_FALSE(QFile::exists(paper.programDir + "/score.dat"));
}

TEST(GraderFaults, LinkedOutlookFolderIsRefusedAndNothingIsCopiedThrough)
{
    OperationPaper paper;
    const QString outside = paper.dir.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    // UseOutlook is made a symbolic link to a folder outside the student folder before the part
    // runs.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(paper.ksPath + "/UseOutlook").constData()),
              0);
    OperationPaper::writeFile(paper.ksPath + "/outlook12.mdb", "mail store");
    paper.addScoringGrader("outping.exe", "2");

    const PartResult r = paper.runPart(QStringLiteral("check outlook.mdb inbox"),
                                       QStringLiteral("outping.exe"), 9, 12, 10);

    // Nothing may be copied through the link. The part fails with error number 75 and a message
    // mentioning the symbolic link.
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("*错误：评分时出现错误！错误号为75")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("符号链接"))) << r.message.toStdString();
}

// A convention of 10,000 lines is longer than the system passes in one argument: the grader gets
// it through a file named by "@path", and the log says why.
TEST(GraderFaults, ConventionTooLongForOneArgumentGoesThroughAFile)
{
    OperationPaper paper;
    // For an argument starting with "@", the grader counts the bytes of the named file and records
    // the count in length.txt.
    paper.addGrader("longping.exe",
                    "d=$(dirname \"$0\")\n"
                    "case \"$1\" in @*) wc -c < \"${1#@}\" > \"$d/length.txt\";; esac\n"
                    "printf '5\\r\\n' > \"$d/score.dat\"\n");
    QString convention = QStringLiteral("#10000");
    for (int i = 0; i < 10000; ++i)
        convention += QStringLiteral("\r\nmd #\\FOLDER%1 1").arg(i, 5, 10, QLatin1Char('0'));

    const PartResult r = paper.runPart(convention, "longping.exe");

    EXPECT_FLOAT_EQ(r.score, 5);
    EXPECT_EQ(r.message, QString());
    const QByteArray expected = (paper.ksField() + u'`' + convention + u'`' + "10").toUtf8();
    // The file must hold exactly the UTF-8 bytes of the joined argument (student field, convention
    // and full marks), with nothing added.
    EXPECT_EQ(readBytes(paper.programDir + "/length.txt").trimmed().toLongLong(), expected.size());
    // The log line giving the reason must contain 131072.
    EXPECT_TRUE(paper.logHas(QStringLiteral("131072")))
        << paper.logLines().join(u'\n').toStdString();
}

} // namespace
} // namespace nv::test
