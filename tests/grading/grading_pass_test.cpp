// The grading pass on small papers: what it stores in the score sheet, the summary it hands in,
// the labels and list it leaves on the report, and how it ends on a broken paper.
#include "grading/grading_pass.h"
#include "grading/type_dispatch.h"
#include "grading_pass_paper.h"
#include "platform/run_error.h"
#include "run/program_exit.h"
#include "support/run_inputs_change.h"

#include <QFile>
#include <QtEndian>

namespace nv::test {
namespace {

// Operation questions keep their stored score (no operation grader is installed), so these
// papers fix the obtained scores the totals are built from.
struct TotalsCase {
    const char* name;
    // baseScore is added to the total and to the first score-sheet row, but not to either level
    // sum.
    float baseScore;
    QList<std::tuple<int, QString>> levelScores; // level, obtained score; one question each
    // The summary is level-1 sum|level-2 sum|total. Whole numbers end in a bare "." as in "10.",
    // and halves are written as "1.5".
    QString summary;
    // firstAccountScore is the first question's score plus the base: 10 + 5 = 15 in the first
    // case.
    QString firstAccountScore;
    // When no question is at level 2, both level labels are hidden.
    bool levelLabelsHidden;
    QString scoreCaption;
};

// Worked totals. The first row gives 10 + 20 + base 5 = 35. In the third row the level-3 score 6
// appears only in the total, 4 + 6 = 10, with "0." for level 2. "HalvesKept" sums level 1 as 2.5 +
// 0.5 = 3, giving "3.|1.5|4.5".
const TotalsCase kTotals[] = {
    {"BaseFiveOnTenAndTwenty", 5, {{1, "10"}, {2, "20"}}, "10.|20.|35.", "15", false, "总分:35"},
    {"NoBaseScore", 0, {{1, "10"}, {2, "20"}}, "10.|20.|30.", "10", false, "总分:30"},
    {"NoLevelTwoHidesLevelLabels", 0, {{1, "4"}, {3, "6"}}, "4.|0.|10.", "4", true, "总分:10"},
    {"HalvesKept", 0, {{1, "2.5"}, {2, "1.5"}, {1, "0.5"}}, "3.|1.5|4.5", "2.5", false, "总分:4.5"},
    {"LevelThreeCountsInTotal",
     0,
     {{1, "1"}, {2, "2"}, {3, "4"}},
     "1.|2.|7.",
     "1",
     false,
     "总分:7"},
};

// Each totals case runs on a plain and on an enciphered paper and must give the same results on
// both.
class PassTotals : public ::testing::TestWithParam<std::tuple<bool, TotalsCase>> {};

TEST_P(PassTotals, SummaryLabelsAndScoreSheet)
{
    const auto& [cipher, c] = GetParam();
    PassPaper paper(cipher);
    paper.addType(6, QStringLiteral("Word操作题"), QStringLiteral("wordping.exe"));
    int no = 1;
    // Questions are numbered from 1 in the case's order. Each has full mark 20 and the case's
    // score as its stored score.
    for (const auto& [level, score] : c.levelScores)
        paper.add(no++, 6, level, QStringLiteral("20"), QStringLiteral("conv"), std::nullopt,
                  score);
    // The base score is set after the questions exist and before the pass is built.
    changeInputs(paper.run, [&c = c](RunInputs& in) { in.BaseScore = c.baseScore; });

    auto pass = paper.makePass();
    const PassResult result = pass->run();

    EXPECT_EQ(result.HandInSummary, c.summary);
    EXPECT_EQ(paper.accountScore(0), c.firstAccountScore);
    EXPECT_EQ(paper.view.captions.value(ReportLabel::Score), c.scoreCaption);
    // value(..., true) counts a label the pass never touched as visible.
    EXPECT_EQ(paper.view.labelVisible.value(ReportLabel::Grade1, true), !c.levelLabelsHidden);
    EXPECT_EQ(paper.view.labelVisible.value(ReportLabel::Grade2, true), !c.levelLabelsHidden);
    EXPECT_TRUE(paper.view.shown);
    // With the report on, the pass does not hand in by itself.
    EXPECT_EQ(paper.handUps, 0);
}

INSTANTIATE_TEST_SUITE_P(Papers, PassTotals,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kTotals)),
                         [](const auto& info) {
                             // Each instance name joins Plain or Enciphered with the case name,
                             // for example PlainNoBaseScore.
                             return std::string(std::get<0>(info.param) ? "Enciphered" : "Plain")
                                 + std::get<1>(info.param).name;
                         });

// A paper with choice (1), true/false (27), fill-in (26) and an operation type (6).
void MixedPaper(PassPaper& paper)
{
    paper.addType(1, QStringLiteral("选择题"));
    paper.addType(27, QStringLiteral("是非题"));
    paper.addType(26, QStringLiteral("填空题"));
    paper.addType(6, QStringLiteral("Word操作题"), QStringLiteral("wordping.exe"));
    // Question 1's answer matches its standard and gets its full 2, and question 2's does not and
    // gets 0. Questions 5 and 6 match and get 1 and 3. Operation question 7 keeps its stored 8. So
    // level 1 sums 6, level 2 sums 8, and the total is 14 of 18 full marks.
    paper.add(1, 1, 1, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    paper.add(2, 1, 1, QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"));
    paper.add(5, 27, 1, QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("-1"));
    paper.add(6, 26, 1, QStringLiteral("3"), QStringLiteral("abc"), QStringLiteral("abc"));
    paper.add(7, 6, 2, QStringLiteral("10"), QStringLiteral("conv"), std::nullopt,
              QStringLiteral("8"));
}

QStringList ListedQuestions(GradingPass& pass)
{
    QStringList listed;
    // Collection starts at row 2 and skips rows whose number cell is empty, returning the question
    // numbers in list order.
    for (int r = 2; r < pass.questionList().rows(); ++r)
        if (!pass.questionList().text(r, listcol::QuestionNo).isEmpty())
            listed << pass.questionList().text(r, listcol::QuestionNo);
    return listed;
}

struct ListCase {
    const char* name;
    // An empty list means the whole paper.
    QList<int16_t> questionList;
    QMap<int, QString> storedAfter; // question -> stored obtained score ("7" is untouched)
    // The whole paper is listed by type and then by number: type 1 (1, 2), type 6 (7), type 26
    // (6), type 27 (5).
    QStringList listed;
    QString total;
};

// Selecting question 2 also grades question 1 of the same type (7 becomes 2), while other types
// keep "7". The total counts only the listed questions. "TwoTypes" gives 2 + 3 = 5, listed as 1
// then 6 although the input order was 6, 1. Number 40 matches nothing and grades nothing.
const ListCase kLists[] = {
    {"WholePaper",
     {},
     {{1, "2"}, {2, "0"}, {5, "1"}, {6, "3"}, {7, "8"}},
     {"1", "2", "7", "6", "5"},
     "总分:14"},
    {"OnlyQuestionFive", {5}, {{1, "7"}, {2, "7"}, {5, "1"}, {6, "7"}, {7, "8"}}, {"5"}, "总分:1"},
    {"OneOfSeveralGradesTheWholeType",
     {2},
     {{1, "2"}, {2, "0"}, {5, "7"}, {6, "7"}},
     {"2"},
     "总分:0"},
    {"TwoTypes", {6, 1}, {{1, "2"}, {2, "0"}, {5, "7"}, {6, "3"}}, {"1", "6"}, "总分:5"},
    {"UnlistedNumberGradesNothing", {40}, {{1, "7"}, {2, "7"}, {5, "7"}, {6, "7"}}, {}, "总分:0"},
};

class PassQuestionList : public ::testing::TestWithParam<ListCase> {};

TEST_P(PassQuestionList, GradesAndListsOnlyTheSelection)
{
    const ListCase& c = GetParam();
    PassPaper paper;
    MixedPaper(paper);
    // Only the list changes between cases; the paper is the same mixed paper.
    changeInputs(paper.run, [&](RunInputs& in) { in.QuestionList = c.questionList; });

    auto pass = paper.makePass();
    const PassResult result = pass->run();

    for (auto it = c.storedAfter.begin(); it != c.storedAfter.end(); ++it)
        EXPECT_EQ(paper.storedScore(it.key()), it.value()) << "question " << it.key();
    EXPECT_EQ(ListedQuestions(*pass), c.listed);
    EXPECT_EQ(paper.view.captions.value(ReportLabel::Score), c.total);
}

INSTANTIATE_TEST_SUITE_P(Lists, PassQuestionList, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GradingPass, SubtotalsSplitTheoryAndOperation)
{
    PassPaper paper;
    MixedPaper(paper);
    auto pass = paper.makePass();
    const PassResult result = pass->run();

    // Theory holds questions 1, 2, 5 and 6 (2 + 0 + 1 + 3 = 6). Operation holds question 7 (8).
    EXPECT_EQ(paper.view.captions.value(ReportLabel::Objective), "理论题：6");
    EXPECT_EQ(paper.view.captions.value(ReportLabel::Operation), "操作题：8");
    EXPECT_TRUE(paper.view.labelVisible.value(ReportLabel::Objective));
    // The bar gets the full marks 2 + 2 + 1 + 3 + 10 = 18 and the obtained 14.
    EXPECT_EQ(paper.view.barFull, 18.0f);
    EXPECT_EQ(paper.view.barGot, 14.0f);
    // The window caption carries the fixture's student ID and the run's KsPath.
    EXPECT_EQ(paper.view.caption, "考生:1234567890  考生文件夹:" + paper.run.inputs().KsPath);
    EXPECT_EQ(result.HandInSummary, "6.|8.|14.");
}

TEST(GradingPass, ChoiceQuestionsCountAsTheoryWhateverThePaperCallsTheirType)
{
    PassPaper paper;
    MixedPaper(paper);
    // Only type 1's style text changes, so the theory/operation split must not depend on it.
    paper.analysis->execute(QStringLiteral(
        "update tbl_QuestionType set C_TestStyle='第一部分 单项选择' where I_TypeID=1"));
    auto pass = paper.makePass();
    pass->run();

    EXPECT_EQ(paper.view.captions.value(ReportLabel::Objective), "理论题：6");
    EXPECT_EQ(paper.view.captions.value(ReportLabel::Operation), "操作题：8");
}

TEST(GradingPass, ReportSwitchOffHandsInWithoutShowingTheReport)
{
    PassPaper paper;
    MixedPaper(paper);
    // With the report off, the pass hands in once and hides the window.
    changeInputs(paper.run, [&](RunInputs& in) { in.ShowReport = false; });
    auto pass = paper.makePass();
    const PassResult result = pass->run();

    EXPECT_EQ(paper.handUps, 1);
    EXPECT_TRUE(paper.view.hidden);
    EXPECT_FALSE(paper.view.shown);
    EXPECT_EQ(result.HandInSummary, "6.|8.|14.");
    EXPECT_EQ(paper.storedScore(1), "2");
    // Grading and the score copy still happen, but the question list stays empty.
    EXPECT_TRUE(ListedQuestions(*pass).isEmpty());
    // The first score-sheet row holds question 1's graded 2, not the stored 7, so the score copy
    // ran.
    EXPECT_EQ(paper.accountScore(0), "2");
}

TEST(GradingPass, SubjectiveModeGradesNothingAndMarksSubjectiveQuestions)
{
    PassPaper paper;
    paper.addType(1, QStringLiteral("选择题"));
    paper.addType(28, QStringLiteral("简答题"));
    paper.add(1, 1, 1, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    paper.add(3, 28, 1, QStringLiteral("5"), QStringLiteral("/*Subjective answer*/"),
              QStringLiteral("x"));
    changeInputs(paper.run, [&](RunInputs& in) {
        in.SubjectiveMode = true;
        in.ShowReport = false;
    });

    auto pass = paper.makePass();
    const PassResult result = pass->run();

    // Subjective mode leaves the obtained scores at the stored "7".
    EXPECT_EQ(paper.storedScore(1), "7");
    EXPECT_EQ(paper.storedScore(3), "7");
    // Rows are read in question order, so the first row is choice question 1 and the second is
    // subjective question 3.
    auto marks = paper.analysis->openRecordset(QStringLiteral(
        "select I_QuestionNo, S_SubjectiveGetScore from tbl_AnalysisPaper order by I_QuestionNo"));
    EXPECT_EQ(marks->text(QStringLiteral("S_SubjectiveGetScore")), "-1");
    marks->moveNext();
    // The subjective question is marked 0 and the choice question -1.
    EXPECT_EQ(marks->text(QStringLiteral("S_SubjectiveGetScore")), "0");
    // Subjective marking ends on the report although the inputs asked for none (and stay so).
    EXPECT_FALSE(paper.run.inputs().ShowReport);
    EXPECT_EQ(paper.handUps, 0);
    EXPECT_TRUE(paper.view.hidden);
    EXPECT_FALSE(paper.view.shown);
    EXPECT_EQ(ListedQuestions(*pass), QStringList{"3"});
    // The summary is built from the untouched scores: 7 + 7 = 14 at level 1, none at level 2.
    EXPECT_EQ(result.HandInSummary, "14.|0.|14.");
}

TEST(GradingPass, FullMarkZeroIsGradedButLeftOutOfAListedReport)
{
    PassPaper paper;
    paper.addType(1, QStringLiteral("选择题"));
    paper.add(1, 1, 1, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    paper.add(2, 1, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("5"));
    changeInputs(paper.run, [&](RunInputs& in) { in.QuestionList = {1, 2}; });
    auto pass = paper.makePass();
    const PassResult result = pass->run();

    // Question 2 with full mark 0 is graded anyway, so its stored score goes from 7 to 0.
    EXPECT_EQ(paper.storedScore(2), "0");
    // The listed report query keeps only rows with S_Score>0 (see the listed-run log test), so
    // question 2 is not listed.
    EXPECT_EQ(ListedQuestions(*pass), QStringList{"1"});
}

TEST(GradingPass, PlainAndEncipheredTwinsStoreTheSameScores)
{
    QMap<int, QString> scores[2];
    QString summaries[2];
    for (bool cipher : {false, true}) {
        PassPaper paper(cipher);
        MixedPaper(paper);
        // The first pass grades and stores. The summary compared below comes from a second pass on
        // the already graded paper.
        paper.makePass()->run();
        for (int no : {1, 2, 5, 6, 7})
            scores[cipher][no] = paper.storedScore(no);
        auto pass = paper.makePass();
        const PassResult result = pass->run();
        summaries[cipher] = result.HandInSummary;
    }
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_EQ(summaries[1], "6.|8.|14.");
}

TEST(GradingPass, EncipheredTwinKeepsTheTruncatedTenth)
{
    QString stored[2];
    for (bool cipher : {false, true}) {
        PassPaper paper(cipher);
        // The tbl_paper row and the multiple-choice question are the same in both twins. Only the
        // cipher differs.
        paper.bank->execute(QStringLiteral("insert into tbl_paper values (2)"));
        paper.addType(11, QStringLiteral("多选题"));
        paper.add(6, 11, 1, QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("3"));
        auto pass = paper.makePass();
        const PassResult result = pass->run();
        // Full mark 4 is not an odd full mark.
        EXPECT_FALSE(pass->context().OddFullMarks);
        stored[cipher] = paper.storedScore(6);
    }
    // Both twins must store the same "2.6", so enciphering does not change how the tenth is kept.
    EXPECT_EQ(stored[0], "2.6");
    EXPECT_EQ(stored[1], "2.6");
}

TEST(GradingPass, RegradeRunsTheWholePassAgain)
{
    PassPaper paper;
    MixedPaper(paper);
    auto pass = paper.makePass();
    pass->run();
    // The same pass object runs again after question 2's answer is changed to match its standard.
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set M_StudentAnswer='4' where I_QuestionNo=2"));
    const PassResult result = pass->run();
    EXPECT_EQ(paper.storedScore(2), "2");
    // Question 2 now earns 2, so level 1 is 2 + 2 + 1 + 3 = 8 and the total is 8 + 8 = 16.
    EXPECT_EQ(result.HandInSummary, "8.|8.|16.");
    // The list is rebuilt rather than appended to, so it still holds five questions.
    EXPECT_EQ(ListedQuestions(*pass).size(), 5);
}

struct OddCase {
    const char* name;
    QVariant stored;
    bool odd;
};

// A full mark is odd when its tenths digit is other than 0 or 5. So 2.3, 0.1 and the text "1.7"
// are odd, while 2, 2.5, 10, a seven-digit whole number and null are not.
const OddCase kOdd[] = {
    {"TwoPointThree", 2.3, true},
    {"Two", 2, false},
    {"TwoAndAHalf", 2.5, false},
    {"Ten", 10, false},
    {"TextOnePointSeven", "1.7", true},
    {"NullIsNotOdd", QVariant(), false},
    {"PointOne", 0.1, true},
    {"SevenDigitWholeNumber", 2655278, false},
};

class OddFullMarks : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddFullMarks, TenthsOtherThanZeroOrFive)
{
    EXPECT_EQ(IsOddFullMark(GetParam().stored), GetParam().odd);
}

INSTANTIATE_TEST_SUITE_P(FullMarks, OddFullMarks, ::testing::ValuesIn(kOdd),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GradingPass, OddFullMarkAnywhereSetsTheFlagBeforeGrading)
{
    PassPaper paper;
    paper.addType(6, QStringLiteral("Word操作题"));
    paper.add(1, 6, 1, QStringLiteral("2"), QStringLiteral("c"), std::nullopt, QStringLiteral("1"));
    paper.add(2, 6, 1, QStringLiteral("2.3"), QStringLiteral("c"), std::nullopt,
              QStringLiteral("1"));
    auto pass = paper.makePass();
    const PassResult result = pass->run();
    // One odd full mark (2.3) among the questions is enough to set OddFullMarks for the whole
    // context.
    EXPECT_TRUE(pass->context().OddFullMarks);
}

struct OrderCase {
    const char* name;
    PassParameters parameters;
    QString orderClause;
};

// The third field is SubjectCode. Without the second field the clause orders by type and number.
// With it, subjects 2 and 3 get a differently spaced clause, and any other subject adds I_Distin
// between type and number.
const OrderCase kOrders[] = {
    {"NotOperation", {false, false, 4}, " Order By TA.I_TypeID, TA.I_QuestionNO"},
    {"OperationSubjectTwo", {false, true, 2}, " Order by TA.I_TypeID,TA.I_QuestionNO"},
    {"OperationSubjectThree", {false, true, 3}, " Order by TA.I_TypeID,TA.I_QuestionNO"},
    {"OperationOtherSubject", {false, true, 4}, " Order by TA.I_TypeId,I_Distin,TA.I_QuestionNO"},
};

class ReportQueryLog : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReportQueryLog, LogsSubjectCodeAndQuery)
{
    PassPaper paper;
    MixedPaper(paper);
    auto pass = paper.makePass(GetParam().parameters);
    const PassResult result = pass->run();
    // The expected query is compared character for character, including the double space before
    // the order clause.
    const QString query = "Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC "
                          "Where TA.I_QuestionNo=TC.I_QuestionNO  "
        + GetParam().orderClause;
    // Each log line is a code, a comma, and the quoted text.
    const QStringList log = paper.logLines();
    EXPECT_TRUE(
        log.contains("1113,\"" + QString::number(GetParam().parameters.SubjectCode) + "\""));
    EXPECT_TRUE(log.contains("1113,\"" + query + "\"")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("1223,\"select * from tbl_analysispaper\""));
}

INSTANTIATE_TEST_SUITE_P(Orders, ReportQueryLog, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GradingPass, ListedRunLogsItsPaperCheckAndReportQuery)
{
    PassPaper paper;
    MixedPaper(paper);
    // Number 0 is in the list as well as 5 and 7.
    changeInputs(paper.run, [&](RunInputs& in) { in.QuestionList = {5, 0, 7}; });
    paper.makePass()->run();
    const QStringList log = paper.logLines();
    // The paper check joins all three numbers with "or" and leaves a trailing space.
    EXPECT_TRUE(log.contains("1223,\"select * from tbl_analysispaper where I_QuestionNo=5 or "
                             "I_QuestionNo=0 or I_QuestionNo=7 \""));
    // The report query drops number 0 and keeps only rows with S_Score>0.
    EXPECT_TRUE(log.contains(
        "1113,\"Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC "
        "Where TA.I_QuestionNo=TC.I_QuestionNO  And (TA.I_QuestionNo=5 or "
        "TA.I_QuestionNo=7) And TA.S_Score>0  Order By TA.I_TypeID, TA.I_QuestionNO\""));
}

// Papers the program cannot grade end it with a log line and an exit code.
struct BrokenCase {
    const char* name;
    const char* sabotage; // statements run on the finished paper, separated by ";"
    int exitCode;
    QString logLine;
};

// In the first case the paper table becomes a view with an added column. That column takes abs()
// of the smallest 64-bit integer, which has no positive counterpart, so every whole-row read fails
// while the type table still reads. In the second case the score sheet is dropped, so the score
// copy fails.
const BrokenCase kBroken[] = {
    // The types still read, but no whole row of the paper can be read.
    {"PaperRowsUnreadable",
     "alter table tbl_AnalysisPaper rename to paper_rows; create view tbl_AnalysisPaper as select "
     "*, abs(-9223372036854775807 - 1) as broken from paper_rows",
     exitcode::PaperUnreadable, "9008,\"题库出错,无法打开题库\""},
    {"ScoreSheetMissing", "drop table tbl_Account", exitcode::ScoreCopyFailed,
     "9006,\"统计出现错误,导致系统异常退出\""},
};

class BrokenPaper : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPaper, EndsTheProgramWithItsLogLine)
{
    PassPaper paper;
    MixedPaper(paper);
    paper.makePass()->run(); // a first pass leaves the question-order copies in place
    for (const QString& statement : QString::fromLatin1(GetParam().sabotage).split(';'))
        paper.analysis->execute(statement);
    auto pass = paper.makePass();
    // The pass must end by throwing ProgramExit. A normal return fails the test.
    try {
        pass->run();
        FAIL() << "the pass went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, GetParam().exitCode);
    }
    EXPECT_TRUE(paper.logLines().contains(GetParam().logLine))
        << paper.logLines().join('\n').toStdString();
    // No hand-in happens on a broken paper.
    EXPECT_EQ(paper.handUps, 0);
}

INSTANTIATE_TEST_SUITE_P(Papers, BrokenPaper, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GradingPass, PaperWithoutItsTableFailsInTheUnprotectedSteps)
{
    PassPaper paper;
    MixedPaper(paper);
    paper.analysis->execute(QStringLiteral("drop table tbl_AnalysisPaper"));
    // Without the paper table the pass throws a RunError, not a ProgramExit with an exit code.
    EXPECT_THROW(paper.makePass()->run(), RunError);
    EXPECT_EQ(paper.handUps, 0);
}

TEST(GradingPass, ScoreCopyFailureLogsItsOwnEntryFirst)
{
    PassPaper paper;
    MixedPaper(paper);
    paper.analysis->execute(QStringLiteral("drop table tbl_Account"));
    EXPECT_THROW(paper.makePass()->run(), ProgramExit);
    const QStringList log = paper.logLines();
    const auto own = std::find_if(
        log.begin(), log.end(), [](const QString& l) { return l.contains("错误来自WriteTongJi"); });
    ASSERT_NE(own, log.end());
    // If the 9006 line were missing, indexOf would return -1 and this check would fail. The score
    // copy's own entry must come first.
    EXPECT_LT(own - log.begin(), log.indexOf("9006,\"统计出现错误,导致系统异常退出\""));
}

TEST(GradingPass, ShowPingTimeIsCappedAtSixtySeconds)
{
    PassPaper paper;
    MixedPaper(paper);
    // 90 seconds is asked for.
    changeInputs(paper.run, [&](RunInputs& in) { in.ShowPingTime = 90; });
    paper.makePass()->run();
    // 90 seconds is capped to 60 seconds, so the auto-close gets 60000 ms.
    EXPECT_EQ(paper.view.autoCloseMs, 60000);
    // With an auto-close set, the Return button is hidden and timer 1 is enabled.
    EXPECT_FALSE(paper.view.buttonVisible.value(ReportButton::Return, true));
    EXPECT_TRUE(paper.view.timer1);
}

TEST(GradingPass, DeletesTheProgramFolderLogsAndTracesTheVovazRun)
{
    PassPaper paper;
    MixedPaper(paper);
    for (const char* name : {"old.log", "other.LOG", "keep.txt", "VOVAZ.acs"}) {
        QFile f(paper.programDir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    paper.makePass()->run();
    // Only files ending in .log, in any case, are deleted from the program folder.
    EXPECT_FALSE(QFile::exists(paper.programDir + "/old.log"));
    EXPECT_FALSE(QFile::exists(paper.programDir + "/other.LOG"));
    EXPECT_TRUE(QFile::exists(paper.programDir + "/keep.txt"));
    // rubrixlog.dat gets one line of obtained over full marks, 14/18 for the mixed paper.
    EXPECT_EQ(readLines(paper.programDir + "/rubrixlog.dat"), QStringList{"14/18"});
}

TEST(GradingPass, OperationTypesGoToTheOperationGrader)
{
    PassPaper paper;
    MixedPaper(paper);
    paper.makePass()->run();
    // Type 6 is handed to the operation grader, which logs with code 0.
    EXPECT_TRUE(paper.logLines().contains("0,\"" + NoOperationGraderText(6, "Word操作题") + "\""));
    // Only the three non-operation types post a progress message, in this order.
    EXPECT_EQ(
        paper.progress.messages,
        (QStringList{"正在处理选择题部分……", "正在处理是非题部分……", "正在处理填空题部分……"}));
}

} // namespace
} // namespace nv::test

namespace nv::test {
namespace {

struct RouteCase {
    const char* name;
    int typeId;
    QString style;
    QString edition;
    GraderKind kind;
    QString waitText;
};

// Types 1 and 11 are choice whatever their style says. Type 12 gets its own typing kind. Type 26
// with the second edition gets another wait text. Type 27 is routed by its name. The choice name
// on type 40 still routes to an operation. Every operation route has an empty wait text.
const RouteCase kRoutes[] = {
    {"SingleChoice", 1, "单选题", "", GraderKind::Choice, "正在处理选择题部分……"},
    {"MultipleChoiceById", 11, "whatever", "", GraderKind::Choice, "正在处理选择题部分……"},
    {"EnglishTyping", 2, "英文打字", "", GraderKind::Typing, "正在处理打字题部分……"},
    {"TypingTwelve", 12, "打字题", "", GraderKind::TypingChinese12, "正在处理打字题部分……"},
    {"FillIn", 26, "填空题", "", GraderKind::Subjective, "正在处理填空题部分……"},
    {"FillInGuangdong", 26, "填空题", "广东版", GraderKind::Subjective, "正在处理有序题部分……"},
    {"Essay", 30, "论述题", "", GraderKind::Subjective, "正在处理论述题部分……"},
    {"TrueFalseByName", 27, "是非题", "", GraderKind::TrueFalse, "正在处理是非题部分……"},
    {"WordOperation", 6, "Word操作题", "", GraderKind::Operation, ""},
    {"ChoiceNameOnOtherTypeIsOperation", 40, "选择题", "", GraderKind::Operation, ""},
};

class Route : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Route, GraderAndWaitText)
{
    const RouteCase& c = GetParam();
    // RouteForType takes a 16-bit type id.
    const TypeRoute r = RouteForType(int16_t(c.typeId), c.style, c.edition);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.waitText, c.waitText);
}

INSTANTIATE_TEST_SUITE_P(Types, Route, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// Papers with odd rows: the pass goes on and the user sees what the rules make of them.
struct OddPaperCase {
    const char* name;
    const char* change; // statements on the mixed paper, separated by ";"
    QString summary;
    QMap<int, QString> storedAfter;
    QString logLine; // a line NVScore.log must hold; empty: none required
};

// With type 27's style null, question 5 is not graded as true/false and keeps 7, so level 1 is 2 +
// 0 + 7 + 3 = 12 and the total is 20. Score-sheet question 99 has no paper row, so the pass logs a
// 9004 line and the totals stay the same. With no question types at all, nothing is graded or
// summed, and the stored 7s remain.
const OddPaperCase kOddPapers[] = {
    {"NullStyleKeepsThePreviousRowsStyle",
     "delete from tbl_QuestionType where I_TypeID=27; insert into tbl_QuestionType values (27, "
     "NULL, NULL)",
     "12.|8.|20.",
     {{5, "7"}, {1, "2"}},
     {}},
    {"ScoreSheetRowWithoutPaperRow",
     "insert into tbl_Account (I_QuestionNo, I_TypeID, I_Distin) values (99, 6, 2)",
     "6.|8.|14.",
     {{7, "8"}},
     "9004,\"6出现评分统计错误\""},
    {"NullFullMarkOfAnOperation",
     "update tbl_AnalysisPaper set S_Score=NULL where I_QuestionNo=7",
     "6.|8.|14.",
     {{7, "8"}},
     {}},
    {"NoQuestionTypesGradesAndSumsNothing",
     "delete from tbl_QuestionType",
     "0.|0.|0.",
     {{1, "7"}, {5, "7"}},
     {}},
};

class OddPaper : public ::testing::TestWithParam<OddPaperCase> {};

TEST_P(OddPaper, PassGoesOn)
{
    const OddPaperCase& c = GetParam();
    PassPaper paper;
    MixedPaper(paper);
    // Statements are run one by one on the analysis database.
    for (const QString& statement : QString::fromUtf8(c.change).split(';'))
        paper.analysis->execute(statement);
    auto pass = paper.makePass();
    const PassResult result = pass->run();
    EXPECT_EQ(result.HandInSummary, c.summary);
    for (auto it = c.storedAfter.begin(); it != c.storedAfter.end(); ++it)
        EXPECT_EQ(paper.storedScore(it.key()), it.value()) << "question " << it.key();
    // An empty logLine asks for no particular log line.
    if (!c.logLine.isEmpty()) {
        EXPECT_TRUE(paper.logLines().contains(c.logLine))
            << paper.logLines().join('\n').toStdString();
    }
    // The report is shown in every case, so the pass went on to the end.
    EXPECT_TRUE(paper.view.shown);
}

INSTANTIATE_TEST_SUITE_P(Papers, OddPaper, ::testing::ValuesIn(kOddPapers),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad number in the steps before grading stops the pass as before, but its error names the field
// and table it was read from after the original text.
TEST(GradingPass, BadNumberBeforeGradingNamesItsFieldAndTable)
{
    struct Row {
        const char* name;
        const char* statement;
        const char* description;
    };
    // 99999 overflows a 16-bit type id, and null cannot be read as a number. Each error's
    // description gets the field and table appended in parentheses after the original text.
    const Row rows[] = {
        {"type overflows", "update tbl_AnalysisPaper set I_TypeID = 99999 where I_QuestionNo = 1",
         "溢出 (字段 I_TypeID, 表 tbl_AnalysisPaper)"},
        {"type is Null", "update tbl_AnalysisPaper set I_TypeID = null where I_QuestionNo = 1",
         "无效使用 Null (字段 I_TypeID, 表 tbl_AnalysisPaper)"},
    };
    for (const Row& r : rows) {
        PassPaper paper;
        MixedPaper(paper);
        paper.analysis->execute(QString::fromUtf8(r.statement));
        try {
            paper.makePass()->run();
            ADD_FAILURE() << r.name << ": no error";
        } catch (const RunError& e) {
            EXPECT_EQ(e.description(), QString::fromUtf8(r.description)) << r.name;
        }
    }
}

// The order copies of every type are written together; a type that stops the build keeps what was
// written for the types before it, in the files, for the next run and other programs to read.
TEST(GradingPass, OrderBuildStoppedByALaterTypeKeepsTheCopiesOfTheTypesBeforeIt)
{
    PassPaper paper;
    MixedPaper(paper);
    // Question 7's type is set to 99999, which stops the order build.
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set I_TypeID = 99999 where I_QuestionNo = 7"));
    EXPECT_THROW(paper.makePass()->run(), RunError);

    // Read through connections of their own: only what reached the files is seen.
    auto bank = Database::open(paper.pfPath + QStringLiteral("/pbase.mdb"));
    auto analysis = Database::open(paper.pfPath + QStringLiteral("/analysis.mdb"));
    // The checks cover the copies for types 1 and 26 in the bank and the copy for question 6 in
    // the analysis file.
    const std::pair<Database*, const char*> written[] = {
        {bank.get(), "select 1 from ls_title where i_typeid=1 and i_newno=i_questionno"},
        {bank.get(), "select 1 from ls_title where i_typeid=26 and i_newno=i_questionno"},
        {analysis.get(), "select 1 from ls_analysispaper where i_questionno=6 and i_newno=6"},
    };
    for (const auto& [db, query] : written)
        EXPECT_TRUE(db->hasRows(QString::fromUtf8(query))) << query;
}

// What a grader program finds when it opens the grading database itself, as the operation graders'
// programs do: the order copies and the scores of the types graded before its own.
struct ReadingOperationGrader : NoOperationGrader {
    // gradeType opens its own connection before handing over to the base grader, and records what
    // it finds in that file.
    QString analysisFile;
    bool sawOrderCopy = false;
    QString sawChoiceScore;
    void gradeType(GradingContext& ctx, int16_t typeId, const QString& pingExe,
                   const QString& testStyle) override
    {
        auto own = Database::open(analysisFile);
        try {
            // The check is whether the order copy already has rows in the file.
            sawOrderCopy = own->hasRows(QStringLiteral("select 1 from ls_analysispaper"));
        } catch (const RunError&) {
            sawOrderCopy = false; // the copy's table is not in the file yet
        }
        // Question 1 is a choice question, graded before the operation type.
        sawChoiceScore =
            own->openRecordset(
                   QStringLiteral("select S_GetScore from tbl_AnalysisPaper where I_QuestionNo=1"))
                ->text(QStringLiteral("S_GetScore"));
        // The base grader then runs as usual, so the pass goes on exactly as without the reading.
        NoOperationGrader::gradeType(ctx, typeId, pingExe, testStyle);
    }
};

TEST(GradingPass, AGraderProgramReadsWhatThePassWroteBeforeIt)
{
    PassPaper paper;
    MixedPaper(paper);
    ReadingOperationGrader grader;
    grader.analysisFile = paper.pfPath + QStringLiteral("/analysis.mdb");
    PassHooks hooks;
    // The pass is built directly to install this grader instead of makePass's grader. The hooks
    // are left empty.
    GradingPass(paper.run, paper.progress, paper.view, grader, {}, hooks).run();

    // The grader's own connection saw the order copy, so it had reached the file before type 6 was
    // handed over.
    EXPECT_TRUE(grader.sawOrderCopy);
    EXPECT_EQ(grader.sawChoiceScore, "2"); // graded; the paper held 7
}

// The file change counter of a database: one more for every transaction committed to it.
quint32 ChangeCounter(const QString& file)
{
    QFile f(file);
    // The counter is read as 4 bytes, big-endian, at offset 24. A missing file or one too short
    // gives 0.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return 0;
    const QByteArray b = f.read(4);
    return b.size() == 4 ? qFromBigEndian<quint32>(b.constData()) : 0;
}

// Without a grader program to hand the file to, the order copies, every grader's scores and the
// score copy reach the grading database in one commit.
TEST(GradingPass, APaperWithoutOperationTypesIsCommittedOnce)
{
    PassPaper paper;
    paper.addType(1, QStringLiteral("选择题"));
    paper.addType(27, QStringLiteral("是非题"));
    paper.addType(26, QStringLiteral("填空题"));
    paper.add(1, 1, 1, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    paper.add(5, 27, 1, QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("-1"));
    paper.add(6, 26, 2, QStringLiteral("3"), QStringLiteral("abc"), QStringLiteral("abc"));
    changeInputs(paper.run, [&](RunInputs& in) { in.ShowReport = false; });
    const QString file = paper.pfPath + QStringLiteral("/analysis.mdb");
    // The counter is read before the pass.
    const quint32 before = ChangeCounter(file);

    const PassResult result = paper.makePass()->run();

    // Exactly one more commit is recorded, so grading and the score copy share a single commit.
    EXPECT_EQ(ChangeCounter(file), before + 1);
    // Level 1 holds questions 1 and 5 (2 + 1 = 3). Level 2 holds question 6 (3). The total is 6.
    EXPECT_EQ(result.HandInSummary, "3.|3.|6.");
    EXPECT_EQ(paper.storedScore(1), "2");
    EXPECT_EQ(paper.accountScore(0), "2");
}

// A pass stopped by an error leaves no transaction open on the grading database: while the pass
// object lives on (as the report window keeps it), the file holds what the pass wrote.
TEST(GradingPass, APassStoppedByAnErrorLeavesNothingOpen)
{
    PassPaper paper;
    MixedPaper(paper);
    // This is the same build-stopping type as in the order-build test.
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set I_TypeID = 99999 where I_QuestionNo = 7"));
    auto pass = paper.makePass();
    EXPECT_THROW(pass->run(), RunError);

    // passWrites is cleared after the error even though the pass object still exists.
    EXPECT_FALSE(pass->context().passWrites);
    auto own = Database::open(paper.pfPath + QStringLiteral("/analysis.mdb"));
    // A fresh connection sees the order copy, so what was written before the error is in the file.
    EXPECT_TRUE(own->hasRows(QStringLiteral("select 1 from ls_analysispaper")));
}

TEST(GradingPass, MissingQuestionBankFailsInTheUnprotectedSteps)
{
    PassPaper paper;
    MixedPaper(paper);
    // Both the fixture's connection and the bank file are removed, so nothing can reopen the bank.
    paper.bank.reset();
    QFile::remove(paper.pfPath + "/pbase.mdb");
    // A missing bank throws a RunError, not a ProgramExit.
    EXPECT_THROW(paper.makePass()->run(), RunError);
}

} // namespace
} // namespace nv::test
