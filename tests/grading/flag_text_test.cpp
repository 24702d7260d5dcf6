// Readers of flagged parts and subjective items of operation conventions.
#include "grading/flag_text.h"
#include "paper_fixture.h"
#include "platform/run_error.h"
#include "support/run_error_expect.h"

namespace nv::test {
namespace {

// Each row is traced through GetTotalFromFlag, which reads the number between "$" and the "*]"
// mark. Spaces and line breaks around the number are skipped ("$\r\n5\r\n*]" gives 5), and
// trailing letters are ignored ("7abc" gives 7). Only the first mark counts ("W$12*]x$3*]" gives
// 12), and a missing "$" or number gives 0.
TEST(FlagText, PartPoints)
{
    struct Row {
        const char* text;
        int points;
    };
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
        EXPECT_EQ(GetTotalFromFlag(r.text), r.points) << r.text;
}

// GetAnsFromFlag takes the text after "*]", drops its first character, then trims spaces and line
// breaks at both ends. In the first row the dropped character is "\r", and the leftover "\n" and
// the final "\r\n" are trimmed away, which leaves "line1\r\nline2". In the second row the lone
// "\n" is the dropped character.
TEST(FlagText, PartConvention)
{
    struct Row {
        const char* text;
        const char* convention;
    };
    const Row rows[] = {
        {"WORD$4*]\r\nline1\r\nline2\r\n", "line1\r\nline2"},
        {"WORD$4*]\nline1", "line1"},
        {"W$4*]Xabc", "abc"}, // the character after the mark is dropped
        {"W$4*]  abc  ", "abc"},
        {"W$4*]\r", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetAnsFromFlag(r.text), r.convention) << r.text;
}

// Text too short to hold anything after the mark raises InvalidProcedureCall instead of returning
// "". That covers empty text, one character, or text ending right at "*]". "W$4*]\r", one
// character longer, returns "" in the test above.
TEST(FlagText, PartConventionTooShortIsAnError)
{
    for (const char* text : {"", "a", "W$4*]"})
        test::expectRunError([&] { GetAnsFromFlag(text); }, err::InvalidProcedureCall, text);
}

TEST(FlagText, GraderProgramOfTheFlag)
{
    // Two flags differ only in case, so the lookup order decides which program a flag gets.
    const QList<PingInfoEntry> table = {
        {"WORD", "wordping.exe"}, {"excel", "excelping.exe"}, {"Word", "second.exe"}};
    struct Row {
        const char* text;
        const char* program;
    };
    // The flag is matched case-insensitively after trimming spaces and line breaks, and the first
    // match in table order wins, so "word" gives wordping.exe and never second.exe. A prefix such
    // as "wor" matches nothing, and text without "$" is taken whole as the flag.
    const Row rows[] = {
        {"word$4*]\r\nx", "wordping.exe"},
        {" Excel $3*]\r\nx", "excelping.exe"},
        {"\r\nEXCEL$3*]", "excelping.exe"},
        {"ppt$3*]\r\nx", ""},
        {"wor$3*]", ""},
        {"word", "wordping.exe"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetExeFromFlag(table, r.text), r.program) << r.text;
    // An empty table finds no program and returns "" rather than failing.
    EXPECT_EQ(GetExeFromFlag({}, "word$4*]"), "");
}

TEST(FlagText, SubjectiveItems)
{
    struct Row {
        const char* text;
        int points;
        const char* convention;
    };
    const Row rows[] = {
        {"subjective$5*/ free text", 5, "free text"},
        {"ans$3*/\r\nconv\r\n", 3, "conv"},
        {"ANS$ 8 */\r\nconv", 8, "conv"},
        {"plain text", 0, "ain text"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetCurrentTotal(r.text), r.points) << r.text;
        EXPECT_EQ(GetCurrentAns(r.text), r.convention) << r.text;
    }
    // Empty text gives 0 points without an error, unlike GetAnsFromFlag on short text.
    EXPECT_EQ(GetCurrentTotal(""), 0);
}

} // namespace
} // namespace nv::test
