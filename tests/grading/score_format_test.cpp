// The stored text of an obtained score and the display forms of choice and fill-in answers.
#include "grading/graders.h"
#include "paper_fixture.h"

namespace nv::test {
namespace {

// One stored-score case: the score given to FormatScore, whether the paper has odd full marks, and
// the exact text that should come back.
struct ScoreCase {
    const char* name;
    float score;
    bool oddFullMarks;
    const char* stored;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

const ScoreCase kScores[] = {
    {"Thirds", 3.33f, false, "3.3"},
    {"Half", 12.5f, false, "12.5"},
    {"TwoThirdsCut", 2.6666667f, false, "2.6"},
    {"SevenTenths", 0.7f, false, "0.7"},
    {"OddMarkWhole", 2.3f, false, "2.3"},
    {"Whole", 20, false, "20"},
    {"Zero", 0, false, "0"},
    {"Hundredths", 0.99f, false, "0.9"},
    {"NegativeCutDownwards", -0.67f, false, "-0.7"},
    {"NegativeWholeTenthKept", -0.6f, false, "-0.6"},
    {"NegativeBelowOneCutDownwards", -2.01f, false, "-2.1"},
    {"OddKeepsFullMark", 2.3f, true, "2.3"},
    {"OddBelowFullMarkByBinaryNoise", 2.2999999f, true, "2.3"},
    {"OddCutToHundredths", 2.29f, true, "2.3"},
    {"OddPartRoundsToTenth", 1.5333333f, true, "1.5"},
    {"OddPartRoundsUp", 0.7666667f, true, "0.8"},
    {"OddWhole", 20, true, "20"},
    {"OddZero", 0, true, "0"},
};

class StoredScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(StoredScore, Text)
{
    const ScoreCase& c = GetParam();
    GradingContext ctx;
    ctx.OddFullMarks = c.oddFullMarks;
    EXPECT_EQ(FormatScore(ctx, c.score), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredScore, ::testing::ValuesIn(kScores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerDisplay, FillInBlankByBlank)
{
    struct Row {
        const char* answer;
        const char* shown;
    };
    // '#' between alternatives shows as 或 and '@' between blanks as 与, and a bracketed prefix such
    // as [NY] is dropped. A backslash keeps the next '@' or '#' literal and stays in the text. A
    // doubled backslash escapes only itself, so an '@' after it still splits.
    const Row rows[] = {
        {"北京#北平@上海", "北京 或 北平 与 上海"},
        {"[NY]a@b", "a 与 b"},
        {"[yy]a", "a"},
        {"a\\@b#c", "a\\@b 或 c"},
        {"a\\#b", "a\\#b"},
        {"a\\\\@b", "a\\\\ 与 b"},
        {"", ""},
        {"a@", "a 与 "},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FillAnswerDisplay(r.answer), r.shown) << r.answer;
}

} // namespace
} // namespace nv::test
