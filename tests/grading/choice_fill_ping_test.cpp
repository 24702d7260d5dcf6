// The answer rules on their own: choice masks under each multiple-choice rule and fill-in answers
// blank by blank, with the text helpers they are built from.
#include "grading/choice_fill_ping.h"
#include "grading/graders.h"
#include "paper_fixture.h"

namespace nv::test {
namespace {

// The cases show how each rule scores. Rule 1 compares the texts, so mask 5 written "05" earns
// nothing. Rule 2 pays per right option as long as no wrong one is chosen. Rule 3 pays half the
// mark once at least half the right options are chosen. Any other rule is all or nothing.
struct ChoiceRuleCase {
    const char* name;
    QString standard, student;
    int rule;
    float full;
    float expected;
};
void PrintTo(const ChoiceRuleCase& c, std::ostream* os) { *os << c.name; }

const ChoiceRuleCase kChoiceRules[] = {
    {"Rule1Exact", "5", "5", 1, 4, 4},
    {"Rule1Partial", "5", "1", 1, 4, 0},
    {"Rule1SameMaskOtherText", "5", "05", 1, 4, 0},
    {"Rule2Half", "5", "1", 2, 5, 2.5f},
    {"Rule2ThirdTruncatedToHundredths", "7", "1", 2, 10, 3.33f},
    {"Rule2Wrong", "5", "13", 2, 4, 0},
    {"Rule2Empty", "5", "", 2, 4, 0},
    {"Rule2Exact", "7", "7", 2, 3, 3},
    {"Rule3Half", "5", "1", 3, 5, 2.5f},
    {"Rule3BelowHalf", "7", "1", 3, 10, 0},
    {"Rule3TwoOfThree", "7", "3", 3, 10, 5},
    {"Rule3Wrong", "5", "13", 3, 4, 0},
    {"Rule3Exact", "5", "5", 3, 4, 4},
    {"OtherRuleAllOrNothing", "5", "1", 9, 4, 0},
    {"OtherRuleExact", "5", "5", 9, 4, 4},
    {"TrueFalse", "-1", "-1", 1, 2, 2},
    {"StandardNotANumberRule2", "abc", "1", 2, 4, 0},
    {"ZeroFullMark", "5", "5", 2, 0, 0},
};

class ChoiceRules : public ::testing::TestWithParam<ChoiceRuleCase> {};

TEST_P(ChoiceRules, Score)
{
    const ChoiceRuleCase& c = GetParam();
    ChoiceFillPing rules;
    // -1 is never an expected score, so a call that left the score untouched would fail the check.
    float score = -1;
    EXPECT_TRUE(rules.ChoicesPING(c.standard, c.student, 4, int16_t(c.rule), c.full, score));
    EXPECT_FLOAT_EQ(score, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceRules, ::testing::ValuesIn(kChoiceRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChoiceRules, MaskBeyondSixteenBitsStopsTheRule)
{
    ChoiceFillPing rules;
    float score = 7;
    // 40000 does not fit the int16 mask, so ChoicesPING returns false and leaves the score at 7
    // rather than zeroing it.
    EXPECT_FALSE(rules.ChoicesPING("5", "40000", 4, 2, 4, score));
    EXPECT_FLOAT_EQ(score, 7);
}

TEST(ChoiceLetters, BothOrders)
{
    struct Row {
        int mask;
        const char* highFirst;
        const char* lowFirst;
    };
    // Bit 0 is A, so 5 (bits 0 and 2) reads CA from the high bit down and AC from the low bit up.
    // 16384 is bit 14, giving O. 0 and -1 give no letters.
    const Row rows[] = {{5, "CA", "AC"}, {1, "A", "A"},     {15, "DCBA", "ABCD"}, {0, "", ""},
                        {-1, "", ""},    {16384, "O", "O"}, {12, "DC", "CD"}};
    ChoiceFillPing rules;
    for (const Row& r : rows) {
        EXPECT_EQ(rules.deCompose(int16_t(r.mask)), r.highFirst) << r.mask;
        EXPECT_EQ(MaskToLetters(int16_t(r.mask)), r.lowFirst) << r.mask;
    }
}

TEST(ChoiceLetters, RightAndWrongCounts)
{
    struct Row {
        const char* standard;
        const char* paper;
        int right;
        int wrong;
    };
    // Each letter of the paper answer is checked on its own: CBA against CA finds C and A right
    // and B wrong. A repeated A counts twice, and the match is case-sensitive, so a is not A.
    const Row rows[] = {{"CA", "CBA", 2, 1},
                        {"CA", "", 0, 0},
                        {"", "A", 0, 1},
                        {"A", "AA", 2, 0},
                        {"a", "A", 0, 1}};
    ChoiceFillPing rules;
    for (const Row& r : rows) {
        EXPECT_EQ(rules.GetRightNum(r.standard, r.paper), r.right) << r.standard << "/" << r.paper;
        EXPECT_EQ(rules.GetWrongNum(r.standard, r.paper), r.wrong) << r.standard << "/" << r.paper;
    }
}

TEST(FillRules, RuleStringFromStandardAnswer)
{
    struct Row {
        const char* standard;
        const char* rule;
    };
    const Row rows[] = {{"a", "F"},
                        {"a@b", "F|F"},
                        {"/*subjective$x@b", "T|F"},
                        {"a@/*SUBJECTIVE$x", "F|T"},
                        {"a\\@b", "F"},
                        {"", "F"},
                        {"a@", "F|F"},
                        {"/*subjective x", "F"}};
    ChoiceFillPing rules;
    for (const Row& r : rows) {
        QString rule;
        EXPECT_TRUE(rules.TranFill2To3(r.standard, rule));
        EXPECT_EQ(rule, r.rule) << r.standard;
    }
}

TEST(FillRules, BlankByPosition)
{
    struct Row {
        const char* answer;
        int pos;
        const char* blank;
    };
    // Positions count from 1 and wrap past the last blank: with three blanks, position 4 is the
    // first and 5 the second. a@ has two blanks, so position 3 is a.
    const Row rows[] = {{"a@b@c", 1, "a"}, {"a@b@c", 3, "c"}, {"a@b@c", 4, "a"}, {"a@b@c", 5, "b"},
                        {"abc", 3, "abc"}, {"a@", 2, ""},     {"@b", 1, ""},     {"a@", 3, "a"}};
    ChoiceFillPing rules;
    for (const Row& r : rows)
        EXPECT_EQ(rules.GetString(r.answer, int16_t(r.pos)), r.blank) << r.answer << " " << r.pos;
}

TEST(FillRules, ReplaceText)
{
    struct Row {
        const char* text;
        const char* find;
        const char* repl;
        int type;
        const char* out;
    };
    // Type 1 matches regardless of case and type 0 respects it. ^p stands for CR LF in both the
    // find and the replacement text. Replacing a with aa does not rescan its own output, and an
    // empty find text changes nothing.
    const Row rows[] = {{"aXbx", "x", "y", 1, "ayby"}, {"aXbx", "x", "y", 0, "aXby"},
                        {"ab", "b", "^p", 0, "a\r\n"}, {"a\r\nb", "^p", "-", 0, "a-b"},
                        {"aa", "a", "aa", 0, "aaaa"},  {"abc", "", "x", 0, "abc"}};
    ChoiceFillPing rules;
    for (const Row& r : rows)
        EXPECT_EQ(rules.ReplaceStr(r.text, r.find, r.repl, r.type), r.out) << r.text;
}

TEST(FillRules, NormalisedTexts)
{
    struct Row {
        const char* standard;
        const char* student;
        const char* standardOut;
        const char* studentOut;
    };
    const Row rows[] = {
        {"[NY]Ab C", "a b", "ABC", "AB"}, {"[yn]Ab C", "[YN]a b", "Ab C", "a b"},
        {"[YY]Ab C", "a b", "AbC", "ab"}, {"[NN]Ab C", "a b", "AB C", "A B"},
        {"Ab C", "a　b", "ABC", "AB"},    {"a\\@b\\#c\\\\", "x\\@", "A＠B＃C＼", "X＠"},
    };
    ChoiceFillPing rules;
    for (const Row& r : rows) {
        QString standard = r.standard, student = r.student;
        rules.MakeStandardAnswer(standard, student);
        EXPECT_EQ(standard, r.standardOut) << r.standard;
        EXPECT_EQ(student, r.studentOut) << r.student;
    }
}

TEST(FillRules, Alternatives)
{
    ChoiceFillPing rules;
    // # separates alternatives, each trimmed before a whole-text comparison; an empty alternative
    // never matches, not even an empty answer.
    EXPECT_TRUE(rules.MatchAlternative("北京#北平", "北平"));
    EXPECT_TRUE(rules.MatchAlternative(" 北京 # 北平 ", "北京"));
    EXPECT_FALSE(rules.MatchAlternative("北京#北平", "北"));
    EXPECT_FALSE(rules.MatchAlternative("", ""));
    EXPECT_FALSE(rules.MatchAlternative("a#", ""));
}

TEST(FillRules, ScoreAndWrongFlag)
{
    struct Row {
        const char* name;
        const char* standard;
        const char* student;
        const char* rule;
        float full;
        float score;
        bool someWrong;
    };
    // Each blank is worth the full mark divided by the blank count: one of two right on 10 gives
    // 5. A T blank is neither scored nor flagged wrong, and an answer of only blanks scores 0.
    // Identical texts earn the full mark even under an empty rule. Letters other than F and T are
    // ignored, so F,x|F is two F blanks.
    const Row rows[] = {
        {"AllRight", "北京#北平@上海", "北平@上海", "F|F", 10, 10, false},
        {"OneWrong", "北京#北平@上海", "北京@南京", "F|F", 10, 5, true},
        {"SubjectiveNotCompared", "a@b", "a@zzz", "F|T", 10, 5, false},
        {"BlanksOnly", "a", "  ", "F", 10, 0, true},
        {"Identical", "a b", "a b", "", 10, 10, false},
        {"LettersBetweenIgnored", "a@b", "a@b2", "F,x|F", 6, 3, true},
    };
    ChoiceFillPing rules;
    for (const Row& r : rows) {
        QString standard = r.standard, student = r.student;
        float score = -1;
        // The flag starts opposite to the expected value, so the check proves FillPING1 wrote it.
        bool someWrong = !r.someWrong;
        EXPECT_TRUE(rules.FillPING1(standard, student, r.rule, r.full, score, someWrong)) << r.name;
        EXPECT_FLOAT_EQ(score, r.score) << r.name;
        EXPECT_EQ(someWrong, r.someWrong) << r.name;
    }
}

TEST(FillRules, RuleWithoutBlanksFailsAndLeavesTheScore)
{
    ChoiceFillPing rules;
    // None of these rules names a blank, so FillPING1 returns false and the score keeps its 7. The
    // texts differ here, unlike the Identical row, which earns the full mark under an empty rule.
    for (const char* rule : {"", "|", "x"}) {
        QString standard = "a", student = "b";
        float score = 7;
        bool someWrong = false;
        EXPECT_FALSE(rules.FillPING1(standard, student, rule, 10, score, someWrong)) << rule;
        EXPECT_FLOAT_EQ(score, 7) << rule;
    }
}

} // namespace
} // namespace nv::test
