// Flagged conventions read into a value: the parts and subjective items of operation conventions.
#include "grading/flagged_convention.h"
#include "paper_fixture.h"
#include "platform/run_error.h"
#include "support/run_error_expect.h"

namespace nv::test {
namespace {

FlaggedPart part(const char* text) { return FlaggedPart::read(text, FlaggedPart::Closing::Part); }
FlaggedPart item(const char* text)
{
    return FlaggedPart::read(text, FlaggedPart::Closing::SubjectiveItem);
}

TEST(FlaggedConvention, PartPoints)
{
    struct Row {
        const char* text;
        int points;
    };
    // These rows equal those of GetTotalFromFlag, so the points field of a read part must agree
    // with that reader on every case.
    const Row rows[] = {
        {"WORD$4*]\r\nconvention", 4},
        {" WORD $ 12 *]\r\nx", 12},
        {"W$12*]x$3*]", 12},
        {"W$2.5*]x", 2}, // halves to even
        {"W$3.5*]x", 4},
        {"W$*]x", 0},
        {"W*]x", 0},
        {"W$7abc*]x", 7},
        {"W$\r\n5\r\n*]x", 5},
    };
    for (const Row& r : rows)
        EXPECT_EQ(part(r.text).points, r.points) << r.text;
}

TEST(FlaggedConvention, PartConvention)
{
    struct Row {
        const char* text;
        const char* convention;
    };
    // ownConvention must give the same results as GetAnsFromFlag on the same rows, including the
    // one dropped character after the mark.
    const Row rows[] = {
        {"WORD$4*]\r\nline1\r\nline2\r\n", "line1\r\nline2"},
        {"WORD$4*]\nline1", "line1"},
        {"W$4*]Xabc", "abc"}, // the character after the mark is dropped
        {"W$4*]  abc  ", "abc"},
        {"W$4*]\r", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(part(r.text).ownConvention(), r.convention) << r.text;
}

TEST(FlaggedConvention, PartConventionTooShortIsAnErrorWhenAskedFor)
{
    // Each of these texts is too short to hold a convention.
    for (const char* text : {"", "a", "W$4*]"}) {
        const FlaggedPart read = part(text); // reading alone does not fail
        // Reading leaves the convention empty rather than failing, and the InvalidProcedureCall is
        // raised only when ownConvention is called.
        EXPECT_FALSE(read.convention.has_value()) << text;
        test::expectRunError([&] { read.ownConvention(); }, err::InvalidProcedureCall, text);
    }
}

TEST(FlaggedConvention, GraderProgramOfTheFlag)
{
    const QList<PingInfoEntry> table = {
        {"WORD", "wordping.exe"}, {"excel", "excelping.exe"}, {"Word", "second.exe"}};
    struct Row {
        const char* text;
        const char* program;
    };
    // graderProgram uses the same lookup rules as GetExeFromFlag: case-insensitive, trimmed, first
    // table match wins, and whole text as the flag when there is no "$".
    const Row rows[] = {
        {"word$4*]\r\nx", "wordping.exe"},
        {" Excel $3*]\r\nx", "excelping.exe"},
        {"\r\nEXCEL$3*]", "excelping.exe"},
        {"ppt$3*]\r\nx", ""},
        {"wor$3*]", ""},
        {"word", "wordping.exe"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(part(r.text).graderProgram(table), r.program) << r.text;
    EXPECT_EQ(part("word$4*]").graderProgram({}), "");
}

TEST(FlaggedConvention, SubjectiveItems)
{
    struct Row {
        const char* text;
        int points;
        const char* convention;
        bool graded;
    };
    // gradedItem is set only for the rows flagged "ans", in either case. "subjective" items and
    // unflagged text read their points and convention but are not graded items.
    const Row rows[] = {
        {"subjective$5*/ free text", 5, "free text", false},
        {"ans$3*/\r\nconv\r\n", 3, "conv", true},
        {"ANS$ 8 */\r\nconv", 8, "conv", true},
        {"plain text", 0, "ain text", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(item(r.text).points, r.points) << r.text;
        EXPECT_EQ(item(r.text).ownConvention(), r.convention) << r.text;
        EXPECT_EQ(item(r.text).gradedItem, r.graded) << r.text;
    }
    // Empty text reads as an item with 0 points rather than failing.
    EXPECT_EQ(item("").points, 0);
}

// The worked example of the header, and the pieces that are not parts.
TEST(FlaggedConvention, ConventionIntoParts)
{
    // The text splits at each "[*" into "intro", a WORD part, an EXCEL part and "ab*]". A part's
    // convention runs up to the next "[*", so the " 1" just before "[*EXCEL" stays in the first
    // part.
    const QString text = "intro[*WORD$4*]\r\nmd #\\A 1[*EXCEL$6*]\r\n#6\r\nxyz 1[*ab*]";
    ASSERT_TRUE(FlaggedConvention::isFlagged(text));
    const FlaggedConvention read = FlaggedConvention::readParts(text);
    ASSERT_EQ(read.parts.size(), 2); // "intro" and "ab*]" are shorter than a part
    EXPECT_EQ(read.parts[0].flag, "WORD");
    EXPECT_EQ(read.parts[0].points, 4);
    EXPECT_EQ(read.parts[0].ownConvention(), "md #\\A 1");
    EXPECT_EQ(read.parts[1].flag, "EXCEL");
    EXPECT_EQ(read.parts[1].ownConvention(), "#6\r\nxyz 1");
    // pointSum adds only the kept parts: 4 + 6 = 10.
    EXPECT_EQ(read.pointSum, 10);
    // An opening "[*" with no "*]" after it is not enough to make the text flagged.
    EXPECT_FALSE(FlaggedConvention::isFlagged("[* without a closing mark"));
}

TEST(FlaggedConvention, SubjectiveConventionIntoItems)
{
    const QString text = "x/*SUBJECTIVE$5*/ essay/*ans$3*/\r\nmd #\\A 1";
    ASSERT_TRUE(FlaggedConvention::isSubjective(text));
    const FlaggedConvention read = FlaggedConvention::readSubjectiveItems(text);
    ASSERT_EQ(read.parts.size(), 3); // the text before the first "/*" is an item too (0 points)
    EXPECT_FALSE(read.parts[0].gradedItem);
    EXPECT_FALSE(read.parts[1].gradedItem);
    EXPECT_TRUE(read.parts[2].gradedItem);
    EXPECT_EQ(read.parts[2].ownConvention(), "md #\\A 1");
    // pointSum counts graded and ungraded items alike: 0 + 5 + 3 = 8.
    EXPECT_EQ(read.pointSum, 8);
}

TEST(FlaggedConvention, PointsSumBeyond16BitsIsAnOverflow)
{
    // Two parts of 30000 points sum to 60000, past the 32767 a signed 16-bit sum holds, so
    // readParts raises Overflow instead of returning a wrapped sum.
    const QString text = "[*WORD$30000*]\r\nx 1[*EXCEL$30000*]\r\ny 1";
    test::expectRunError([&] { FlaggedConvention::readParts(text); }, err::Overflow, "sum");
}

} // namespace
} // namespace nv::test
