// The choice and true/false grader on small papers: the score stored for each answer under the
// paper's multiple-choice rule, on a plain paper and on its enciphered twin.
#include "grading/graders.h"
#include "paper_fixture.h"
#include "run/run_context.h"

#include <tuple>

namespace nv::test {
namespace {

// rule, when present, becomes the only tbl_paper row, and student may be absent. The expected text
// is the stored score, kept to one decimal by cutting rather than rounding: two thirds of 4 is
// 2.666, stored as 2.6.
struct ChoiceCase {
    const char* name;
    int typeId;
    std::optional<int> rule; // I_MoreChoiceScore of tbl_paper; nullopt: no row
    QString standard;
    std::optional<QString> student;
    QString fullMark;
    QString expected;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const ChoiceCase kChoiceCases[] = {
    {"BothRightRule1", 1, 1, "5", "5", "4", "4"},
    {"BothRightRule2", 1, 2, "5", "5", "4", "4"},
    {"BothRightRule3", 1, 3, "5", "5", "4", "4"},
    {"OneOfTwoRule1", 1, 1, "5", "1", "5", "0"},
    {"OneOfTwoRule2Half", 1, 2, "5", "1", "5", "2.5"},
    {"OneOfTwoRule3Half", 1, 3, "5", "1", "5", "2.5"},
    {"OneOfThreeRule2Third", 1, 2, "7", "1", "10", "3.3"},
    {"OneOfThreeRule2ThirdOfThree", 1, 2, "7", "1", "3", "1"},
    {"OneOfThreeRule3BelowHalf", 1, 3, "7", "1", "10", "0"},
    {"TwoOfThreeRule2TwoThirds", 11, 2, "7", "3", "4", "2.6"},
    {"OneWrongLetterRule2", 1, 2, "5", "13", "4", "0"},
    {"OneWrongLetterRule3", 1, 3, "5", "13", "4", "0"},
    {"NoAnswerRule1", 1, 1, "5", std::nullopt, "4", "0"},
    {"NoAnswerRule2", 1, 2, "5", std::nullopt, "4", "0"},
    {"NoAnswerRule3", 1, 3, "5", std::nullopt, "4", "0"},
    {"FullMarkZeroRule2", 1, 2, "5", "5", "0", "0"},
    {"FullMarkZeroRule3", 1, 3, "5", "1", "0", "0"},
    {"NoPaperRowIsRule1", 1, std::nullopt, "7", "1", "10", "0"},
    {"RuleZeroIsRule1", 1, 0, "7", "1", "10", "0"},
    {"UnknownRuleIsRule1Right", 1, 5, "5", "5", "4", "4"},
    {"UnknownRuleIsRule1Partial", 1, 5, "7", "3", "4", "0"},
    {"TrueFalseRight", 27, 2, "-1", "-1", "2", "2"},
    {"TrueFalseWrong", 27, 2, "-1", "0", "2", "0"},
    {"TrueFalseFalseRight", 27, 3, "0", "0", "2", "2"},
    {"TrueFalseNoAnswer", 27, 1, "-1", std::nullopt, "2", "0"},
};

// Each case runs on the plain paper and on its enciphered twin, and both must store the same
// score.
class ChoiceGrader : public ::testing::TestWithParam<std::tuple<bool, ChoiceCase>> {};

TEST_P(ChoiceGrader, StoresObtainedScore)
{
    const auto& [cipher, c] = GetParam();
    PaperFixture paper(cipher);
    // Without a row, GetMoreChoiceRule answers 1, as the NoPaperRowIsRule1 case checks.
    if (c.rule)
        paper.bank->execute(QStringLiteral("insert into tbl_paper values (?)"), {*c.rule});
    paper.addQuestion(1, c.typeId, c.fullMark, c.standard, c.student);

    // Only questions of the type passed are graded, so each case passes its own type, 1, 11 or 27.
    NVChoosePing(paper.ctx, int16_t(c.typeId));

    EXPECT_EQ(paper.storedScore(1), c.expected);
    // No case may write to the trace log, including zero-mark and no-answer cases.
    EXPECT_TRUE(paper.logLines().isEmpty()) << paper.logLines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceGrader,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kChoiceCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Enciphered_" : "Plain_")
                                 + std::get<1>(info.param).name;
                         });

class ChoicePaper : public ::testing::TestWithParam<bool> {};

TEST_P(ChoicePaper, GradesEveryQuestionOfTheTypeOnly)
{
    PaperFixture paper(GetParam());
    // Question 2, under rule 2, has one of three right on 2 marks: 0.666 is stored as 0.6. The
    // running total adds 0.66, so 2 + 0.66 gives 2.66.
    paper.bank->execute(QStringLiteral("insert into tbl_paper values (2)"));
    paper.bank->execute(QStringLiteral("insert into tbl_ChoiceVice (I_QuestionNo, C_ChoiceAnswer) "
                                       "values (1,'A'),(1,'B'),(1,'C'),(1,'D')"));
    paper.addQuestion(1, 1, "2", "5", "5");
    paper.addQuestion(2, 1, "2", "7", "1");
    // Type 11 is not graded in this run, so its row keeps the 7 that ungraded rows read back in
    // these tests.
    paper.addQuestion(3, 11, "2", "5", "5");

    NVChoosePing(paper.ctx, 1);

    EXPECT_EQ(paper.storedScore(1), "2");
    EXPECT_EQ(paper.storedScore(2), "0.6");
    EXPECT_EQ(paper.storedScore(3), "7"); // another type keeps what it had
    EXPECT_NEAR(paper.ctx.ledger.RunningGotScore, 2.66f, 1e-5);
}

TEST_P(ChoicePaper, UnreadableAnswerScoresZeroNotThePreviousScore)
{
    PaperFixture paper(GetParam());
    paper.addQuestion(1, 1, "4", "5", "5");
    paper.addQuestion(2, 1, "4", "5", "40000"); // beyond a 16-bit mask
    // Question 1 stores 4 first, so a 0 on question 2 shows the unreadable mask does not carry
    // that 4 over.
    NVChoosePing(paper.ctx, 1);
    EXPECT_EQ(paper.storedScore(1), "4");
    EXPECT_EQ(paper.storedScore(2), "0");
}

TEST_P(ChoicePaper, OddFullMarkKeepsAFullyRightAnswerWhole)
{
    PaperFixture paper(GetParam());
    paper.bank->execute(QStringLiteral("insert into tbl_paper values (2)"));
    // With odd full marks, a fully right answer keeps the exact full mark. A partial one is still
    // cut to one decimal: two thirds of 2.3 is 1.53, stored as 1.5.
    paper.ctx.OddFullMarks = true;
    paper.addQuestion(1, 1, "2.3", "7", "7");
    paper.addQuestion(2, 1, "2.3", "7", "3");
    // Three of three on 3.1 comes out of the proportional rule as 3.09 in single precision.
    paper.addQuestion(3, 1, "3.1", "7", "7");
    paper.addQuestion(4, 1, "3.1", "15", "15");
    NVChoosePing(paper.ctx, 1);
    EXPECT_EQ(paper.storedScore(1), "2.3");
    EXPECT_EQ(paper.storedScore(2), "1.5");
    EXPECT_EQ(paper.storedScore(3), "3.1");
    EXPECT_EQ(paper.storedScore(4), "3.1");
}

TEST_P(ChoicePaper, WithoutQuestionBankUsesRuleOne)
{
    PaperFixture paper(GetParam());
    // With no question bank, rule 1 applies: one of three right scores 0, and all three score the
    // full 4.
    paper.ctx.bankDb = nullptr;
    paper.addQuestion(1, 1, "4", "7", "1");
    paper.addQuestion(2, 1, "4", "7", "7");
    NVChoosePing(paper.ctx, 1);
    EXPECT_EQ(paper.storedScore(1), "0");
    EXPECT_EQ(paper.storedScore(2), "4");
}

INSTANTIATE_TEST_SUITE_P(Twins, ChoicePaper, ::testing::Bool(), cipherName);

TEST(ChoiceGraderErrors, UnreadablePaperIsLoggedWithTheType)
{
    PaperFixture paper;
    paper.analysis->execute(QStringLiteral("drop table tbl_AnalysisPaper"));
    // Dropping tbl_AnalysisPaper makes the paper unreadable. The single log line names the grader
    // and ends with the type id passed.
    NVChoosePing(paper.ctx, 11);
    const QStringList lines = paper.logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",\"错误来自NVChoosePing")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("   试题类型序号11\""))) << lines[0].toStdString();
    // section takes the text between the first and second double quote, and LastErrText must equal
    // it.
    EXPECT_EQ(paper.run.logs.LastErrText, lines[0].section(u'"', 1, 1));
}

// A paper without the student's answers is read whole, and the grader stops at the first
// question, naming the missing field and the question, as it did when it read every field.
TEST(ChoiceGraderErrors, PaperWithoutStudentAnswersNamesTheMissingField)
{
    PaperFixture paper;
    paper.addQuestion(1, 1, "4", "5", "5");
    paper.analysis->execute(
        QStringLiteral("alter table tbl_AnalysisPaper drop column M_StudentAnswer"));
    NVChoosePing(paper.ctx, 1);
    EXPECT_EQ(paper.storedScore(1), "7"); // kept: nothing was graded
    const QStringList lines = paper.logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("错误来自NVChoosePing")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("M_StudentAnswer"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("第 1 题"))) << lines[0].toStdString();
}

TEST(ChoiceGraderErrors, RowsBeforeAnUndecipherableAnswerKeepTheirScores)
{
    PaperFixture paper(true);
    paper.addQuestion(1, 1, "4", "5", "5");
    paper.addQuestion(2, 1, "4", "5", "5");
    paper.addQuestion(3, 1, "4", "5", "5");
    // The enciphered paper cannot decipher question 2's standard answer, so grading stops there.
    // Question 1 already holds its 4, questions 2 and 3 keep their 7, and one line is logged.
    paper.analysis->execute(QStringLiteral(
        "update tbl_AnalysisPaper set M_TopicAns='not enciphered' where I_QuestionNo=2"));

    NVChoosePing(paper.ctx, 1);

    EXPECT_EQ(paper.storedScore(1), "4");
    EXPECT_EQ(paper.storedScore(2), "7");
    EXPECT_EQ(paper.storedScore(3), "7");
    const QStringList lines = paper.logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("错误来自NVChoosePing")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("   试题类型序号1\""))) << lines[0].toStdString();
}

TEST(ChoiceBank, CountsOptionsAndReadsTheRule)
{
    PaperFixture paper;
    paper.bank->execute(QStringLiteral("insert into tbl_ChoiceVice (I_QuestionNo, C_ChoiceAnswer) "
                                       "values (4,'A'),(4,'B'),(4,'C'),(5,'A')"));
    // CountChoices counts the question's tbl_ChoiceVice rows: three for question 4, none for
    // question 6. GetMoreChoiceRule gives 1 until tbl_paper holds a row, then that row's value.
    // Once both tables are dropped, the answers fall back to 0 and 1.
    EXPECT_EQ(CountChoices(paper.ctx, 4), 3);
    EXPECT_EQ(CountChoices(paper.ctx, 6), 0);
    EXPECT_EQ(GetMoreChoiceRule(paper.ctx), 1);
    paper.bank->execute(QStringLiteral("insert into tbl_paper values (3)"));
    EXPECT_EQ(GetMoreChoiceRule(paper.ctx), 3);
    paper.bank->execute(QStringLiteral("drop table tbl_ChoiceVice"));
    paper.bank->execute(QStringLiteral("drop table tbl_paper"));
    EXPECT_EQ(CountChoices(paper.ctx, 4), 0);
    EXPECT_EQ(GetMoreChoiceRule(paper.ctx), 1);
}

} // namespace
} // namespace nv::test
