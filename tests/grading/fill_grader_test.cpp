// The fill-in and subjective grader on small papers: the score stored for each answer, blank by
// blank, with the rule string derived from the standard answer or read from C_IsSubjective; and
// the marking of subjective questions.
#include "grading/graders.h"
#include "paper_fixture.h"

#include <tuple>

namespace nv::test {
namespace {

// One type-26 question on a fresh paper with no C_IsSubjective column added, so the rule string
// comes from the standard answer. The stored score keeps one decimal, cut: half of 2.5 is 1.25,
// stored as 1.2.
struct FillCase {
    const char* name;
    QString standard;
    std::optional<QString> student;
    QString fullMark;
    QString expected;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// A student with fewer blanks has its first blank compared again for the third. So a@b earns all 3
// against A@B@A but only 2 against A@B@C, and a third of 10 is stored as 3.3.
const FillCase kFillCases[] = {
    {"AlternativeAndSecondBlankRight", "北京#北平@上海", "北平@上海", "10", "10"},
    {"FirstAlternativeRight", "北京#北平@上海", "北京@上海", "10", "10"},
    {"SecondBlankWrongHalfTruncated", "北京#北平@上海", "北京@南京", "2.5", "1.2"},
    {"CaseAndBlanksIgnoredByMarker", "[NY]Ab C", "abc", "4", "4"},
    {"CaseMattersWrong", "[YN]Ab", "ab", "4", "0"},
    {"CaseMattersRight", "[YN]Ab", "Ab", "4", "4"},
    {"BlanksMatterCaseIgnored", "[NN]Ab C", "ab c", "4", "4"},
    {"BlanksMatterWrong", "[NN]Ab C", "abc", "4", "0"},
    {"CaseMattersBlanksIgnored", "[YY]Ab C", "AbC", "4", "4"},
    {"CaseMattersBlanksIgnoredWrong", "[YY]Ab C", "abc", "4", "0"},
    {"NoMarkerIgnoresCaseAndBlanks", "Hello World", "hello  world", "4", "4"},
    {"StudentMarkerRemoved", "[NY]ab", "[ny]AB", "4", "4"},
    {"FullWidthBlankIsABlank", "a b", "a　b", "4", "4"},
    {"SubjectiveBlankEarnsNothing", "北京@/*subjective$论述", "北京@任意", "4", "2"},
    {"OnlyBlanks", "北京", "   ", "4", "0"},
    {"NoAnswer", "北京", std::nullopt, "4", "0"},
    {"IdenticalBeforeNormalising", "[YN]a b", "[YN]a b", "4", "4"},
    {"FewerBlanksWrapToTheFirst", "A@B@A", "a@b", "3", "3"},
    {"FewerBlanksCompareLaterBlanks", "A@B@C", "a@b", "3", "2"},
    {"EscapedAtIsNoSeparator", "a\\@b@c", "A\\@B@C", "4", "4"},
    {"EscapedAtWrongSecondBlank", "a\\@b@c", "a\\@b@d", "4", "2"},
    {"EscapedHashIsNoAlternative", "a\\#b", "a", "4", "0"},
    {"AlternativesTrimmed", "[YN]北京 # 北平", "北平", "4", "4"},
    {"ThirdOfMarkTruncated", "a@b@c", "a@x@y", "10", "3.3"},
};

class FillGrader : public ::testing::TestWithParam<std::tuple<bool, FillCase>> {};

TEST_P(FillGrader, StoresObtainedScore)
{
    const auto& [cipher, c] = GetParam();
    PaperFixture paper(cipher);
    paper.addQuestion(1, 26, c.fullMark, c.standard, c.student);

    // The type passed matches the question's type 26; any other id would leave the row ungraded.
    SubjectivePing(paper.ctx, 26);

    EXPECT_EQ(paper.storedScore(1), c.expected);
    EXPECT_TRUE(paper.logLines().isEmpty()) << paper.logLines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FillGrader,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kFillCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Enciphered_" : "Plain_")
                                 + std::get<1>(info.param).name;
                         });

class FillPaper : public ::testing::TestWithParam<bool> {};

TEST_P(FillPaper, StoredRuleStringDecidesWhichBlanksCount)
{
    PaperFixture paper(GetParam());
    // Once the column exists, each question's rule is read from it. F|F|T leaves c uncounted, so a
    // and b earn 2 each of 6. F|F|F counts the wrong third blank, also giving 4. An empty or Null
    // rule grades nothing and scores 0, so the total is 4 + 4 = 8.
    paper.analysis->execute(
        QStringLiteral("alter table tbl_AnalysisPaper add column C_IsSubjective text"));
    paper.addQuestion(1, 26, "6", "a@b@c", "a@b@x");
    paper.addQuestion(2, 26, "6", "a@b@c", "a@b@x");
    paper.addQuestion(3, 26, "6", "a@b", "a@b2");
    paper.addQuestion(4, 26, "6", "a@b", "a@x");
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set C_IsSubjective='F|F|T' where I_QuestionNo=1"));
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set C_IsSubjective='F|F|F' where I_QuestionNo=2"));
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set C_IsSubjective='' where I_QuestionNo=3"));
    // Question 4 keeps a Null rule string.

    SubjectivePing(paper.ctx, 26);

    EXPECT_EQ(paper.storedScore(1), "4");
    EXPECT_EQ(paper.storedScore(2), "4");
    EXPECT_EQ(paper.storedScore(3), "0"); // no blank to grade: 0, not question 2's score
    EXPECT_EQ(paper.storedScore(4), "0");
    EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, 8);
}

TEST_P(FillPaper, GradesOnlyTheRequestedType)
{
    PaperFixture paper(GetParam());
    paper.addQuestion(1, 26, "2", "a", "a");
    paper.addQuestion(2, 30, "2", "a", "a");
    SubjectivePing(paper.ctx, 30);
    // Question 1 is type 26 and is not graded by a type-30 run, so it keeps its 7.
    EXPECT_EQ(paper.storedScore(1), "7");
    EXPECT_EQ(paper.storedScore(2), "2");
}

TEST_P(FillPaper, MarksSubjectiveQuestions)
{
    PaperFixture paper(GetParam());
    // S_SubjectiveGetScore must read 0 for a type-26 standard with a subjective blank and for a
    // type-28 subjective standard. A plain fill-in standard reads -1, and a Null standard is left
    // empty. Subjective and SUBJECTIVE both count as markers.
    paper.addQuestion(1, 26, "2", "北京@/*Subjective$论述*/", "x");
    paper.addQuestion(2, 26, "2", "北京", "x");
    paper.addQuestion(3, 28, "2", "/*SUBJECTIVE$5*/", "x");
    paper.addQuestion(4, 28, "2", std::nullopt, "x");

    EXPECT_TRUE(DealSubjectiveTk(paper.ctx));

    ASSERT_TRUE(paper.analysis->fieldExists("tbl_AnalysisPaper", "S_SubjectiveGetScore"));
    auto rows = paper.analysis->openRecordset(QStringLiteral(
        "select I_QuestionNo, S_SubjectiveGetScore from tbl_AnalysisPaper order by I_QuestionNo"));
    QStringList marks;
    for (; !rows->eof(); rows->moveNext())
        marks << rows->text("S_SubjectiveGetScore");
    EXPECT_EQ(marks, QStringList({"0", "-1", "0", ""}));
    EXPECT_TRUE(paper.logLines().isEmpty());

    // A second run finds the column and marks the same.
    EXPECT_TRUE(DealSubjectiveTk(paper.ctx));
}

INSTANTIATE_TEST_SUITE_P(Twins, FillPaper, ::testing::Bool(), cipherName);

TEST(FillGraderErrors, UnreadablePaperIsLoggedWithTheType)
{
    PaperFixture paper;
    // With the table dropped, the single log line names SubjectivePing and ends with the type id
    // passed.
    paper.analysis->execute(QStringLiteral("drop table tbl_AnalysisPaper"));
    SubjectivePing(paper.ctx, 26);
    const QStringList lines = paper.logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",\"错误来自SubjectivePing")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("试题类型序号26\""))) << lines[0].toStdString();
}

TEST(FillGraderErrors, RowsBeforeAnUndecipherableScoreKeepTheirScores)
{
    PaperFixture paper(true);
    paper.addQuestion(1, 26, "4", "a", "a");
    paper.addQuestion(2, 26, "4", "a", "a");
    // An undecipherable full mark on question 2 stops the run after question 1 has stored its 4.
    // Question 2 keeps its 7, and exactly one line is logged.
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set S_Score='x' where I_QuestionNo=2"));

    SubjectivePing(paper.ctx, 26);

    EXPECT_EQ(paper.storedScore(1), "4");
    EXPECT_EQ(paper.storedScore(2), "7");
    ASSERT_EQ(paper.logLines().size(), 1);
    EXPECT_TRUE(paper.logLines()[0].contains(QStringLiteral("错误来自SubjectivePing")));
}

TEST(FillGraderErrors, MarkingWithoutPaperIsLoggedAndFails)
{
    PaperFixture paper;
    paper.analysis->execute(QStringLiteral("drop table tbl_AnalysisPaper"));
    // Without the paper, DealSubjectiveTk returns false and logs one line naming itself.
    EXPECT_FALSE(DealSubjectiveTk(paper.ctx));
    ASSERT_EQ(paper.logLines().size(), 1);
    EXPECT_TRUE(paper.logLines()[0].contains(QStringLiteral("错误来自DealSubjectiveTk")));
}

} // namespace
} // namespace nv::test
