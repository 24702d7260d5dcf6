// Running whole conventions: the header, item scores, day lines, placeholders and the
// student-folder path.
#include "winop_fixture.h"

namespace nv::test {
namespace {

using PingTest = WinopTest;

// With a header of 0, the md line is not carried out, the timers do not change, and the fake clock
// keeps the fixture's 2026-01-01, so the day line was not applied either.
TEST_F(PingTest, HeaderOfZeroCarriesOutNothing)
{
    const QDateTime timersBefore = base.Timers();
    run({"#0", "md #\\A 2", "day\\3 1"});
    EXPECT_TRUE(tree().isEmpty());
    EXPECT_EQ(base.Timers(), timersBefore);
    EXPECT_EQ(fakeClock.now().date(), QDate(2026, 1, 1));
}

// The 0-scored B line stops the run, so C is never made even though it has a valid score after it.
TEST_F(PingTest, ItemScoredBelowOneEndsTheRun)
{
    run({"#10", "md #\\A 2", "md #\\B 0", "md #\\C 3"});
    EXPECT_EQ(tree(), QStringList{"A"});
}

// A negative header is treated like zero: nothing is carried out.
TEST_F(PingTest, NegativeHeaderCarriesOutNothing)
{
    run({"#-5", "md #\\A 2"});
    EXPECT_TRUE(tree().isEmpty());
}

struct DayCase {
    const char* name;
    const char* line;
    QDate expected;
};

class DayLineTest : public WinopTest, public ::testing::WithParamInterface<DayCase> {};

// run passes 2004-05-10 as the reference date, and the day offset is added to it. For example,
// "day\-10" gives 2004-04-30, crossing the month boundary. gettime reports midnight of the new
// date, while the fake clock keeps its 09:30.
TEST_P(DayLineTest, MovesTheClockFromTheReferenceDate)
{
    run({"#10", GetParam().line});
    EXPECT_EQ(fakeClock.now().date(), GetParam().expected);
    EXPECT_EQ(WinCls(base).gettime(), QDateTime(GetParam().expected, QTime(0, 0)));
    EXPECT_EQ(fakeClock.now().time(), QTime(9, 30)); // only the date moves
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayLineTest,
    ::testing::Values(DayCase{"TwoDaysEarlier", "day\\-2 1", QDate(2004, 5, 8)},
                      DayCase{"FiveDaysLater", "day\\5 1", QDate(2004, 5, 15)},
                      DayCase{"NoBackslashMeansTheReferenceDate", "day 1", QDate(2004, 5, 10)},
                      DayCase{"UpperCaseWord", "DAY\\1 1", QDate(2004, 5, 11)},
                      DayCase{"AcrossAMonth", "day\\-10 1", QDate(2004, 4, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

// A backslash is added only when the path lacks one, so setting either form gives "D:\KS\".
TEST_F(PingTest, TestPathGainsOneBackslash)
{
    Base b;
    b.setTestPath(QStringLiteral("D:\\KS"));
    EXPECT_EQ(b.TestPath(), QStringLiteral("D:\\KS\\"));
    b.setTestPath(QStringLiteral("D:\\KS\\"));
    EXPECT_EQ(b.TestPath(), QStringLiteral("D:\\KS\\"));
}

// The 17:45 is dropped and only the date is kept.
TEST_F(PingTest, OldSysDateKeepsOnlyTheDate)
{
    Base b;
    b.setOldSysDate(QDateTime(QDate(2004, 5, 10), QTime(17, 45)));
    EXPECT_EQ(b.OldSysDate(), QDate(2004, 5, 10));
}

// Both the missing parent A and its child B are created by the one line.
TEST_F(PingTest, MdCreatesEveryMissingLevel)
{
    run({"#10", "md #\\A\\B 2"});
    EXPECT_EQ(tree(), (QStringList{"A", "A/B"}));
}

struct DeleteCase {
    const char* name;
    const char* line;
};

class DeleteFormTest : public WinopTest, public ::testing::WithParamInterface<DeleteCase> {};

// A leading star, a star inside the name, and the upper-case word DEL all lead to a file delete.
// Each removes a.txt alone.
TEST_P(DeleteFormTest, StarAnywhereMakesAFileLineAndIsRemoved)
{
    write("a.txt", "x");
    write("keep.txt", "x");
    run({"#10", GetParam().line});
    EXPECT_EQ(tree(), QStringList{"keep.txt"});
}

INSTANTIATE_TEST_SUITE_P(Forms, DeleteFormTest,
                         ::testing::Values(DeleteCase{"LeadingStar", "*del #\\a.txt 1"},
                                           DeleteCase{"StarInsideTheName", "del #\\a*.txt 1"},
                                           DeleteCase{"UpperCaseWord", "DEL #\\a.txt 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The trace holds the argument expanded to ks+"\a", followed only by "10" and "11". No
// operation-specific lines appear, and file a keeps its content.
TEST_F(PingTest, UnknownCommandWritesItsFrameAndChangesNothing)
{
    write("a", "x");
    run({"#10", "xyz #\\a 1"});
    const QStringList t = trace();
    const QString arguments = ks + QStringLiteral("\\a");
    const int at = t.indexOf(arguments);
    ASSERT_GE(at, 0);
    EXPECT_EQ(t.mid(at + 1), (QStringList{"10", "11"}));
    EXPECT_EQ(tree(), QStringList{"a"});
    EXPECT_EQ(content("a"), QByteArray("x"));
}

// fPing is called directly so the raw text can carry blank lines before and after. "7--->1" shows
// that exactly one item line is left after trimming.
TEST_F(PingTest, EmptyLinesAroundTheConventionAreIgnored)
{
    WinCls(base).fPing(ks, QStringLiteral("\r\n\r\n#10\r\nmd #\\A 2\r\n\r\n\r\n"), 100,
                       QDateTime(QDate(2004, 5, 10), QTime(0, 0)));
    EXPECT_EQ(tree(), QStringList{"A"});
    EXPECT_TRUE(trace().contains(QStringLiteral("7--->1")));
}

// Files whose names start with "ping" and end in ".log", in either letter case, are removed even
// by a header-only convention; other.log stays.
TEST_F(PingTest, OldPingLogsOfTheProgramFolderAreRemoved)
{
    QFile(program + "/ping1.log").open(QIODevice::WriteOnly);
    QFile(program + "/PingX.LOG").open(QIODevice::WriteOnly);
    QFile(program + "/other.log").open(QIODevice::WriteOnly);
    run({"#10"});
    EXPECT_FALSE(QFileInfo::exists(program + "/ping1.log"));
    EXPECT_FALSE(QFileInfo::exists(program + "/PingX.LOG"));
    EXPECT_TRUE(QFileInfo::exists(program + "/other.log"));
}

// The error text is a fixed caption ending in CRLF, read without any run.
TEST_F(PingTest, ErrorTextReadsAsTheFixedCaption)
{
    EXPECT_EQ(WinCls(base).sGetErr(), QStringLiteral("windows基础操作评分信息\r\n"));
}

} // namespace
} // namespace nv::test
