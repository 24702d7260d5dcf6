// An enciphered paper with one full mark that cannot be deciphered: the rest of the paper is
// graded and handed in, and the grader that meets the bad value logs it.
#include "grading_pass_paper.h"

namespace nv::test {
namespace {

TEST(UndecipherableFullMark, OtherQuestionsAreGradedAndTheGraderLogsIt)
{
    PassPaper paper(true);
    paper.addType(1, QStringLiteral("选择题"));
    paper.addType(26, QStringLiteral("填空题"));
    paper.add(1, 1, 1, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    paper.add(6, 26, 1, QStringLiteral("3"), QStringLiteral("abc"), QStringLiteral("abc"),
              QStringLiteral("0"));
    // The plain text '10' where the paper keeps enciphered full marks.
    paper.analysis->execute(
        QStringLiteral("update tbl_AnalysisPaper set S_Score='10' where I_QuestionNo=6"));

    auto pass = paper.makePass();
    const PassResult result = pass->run();

    EXPECT_EQ(paper.storedScore(1), "2");
    EXPECT_EQ(result.HandInSummary, "2.|0.|2.");
    const QStringList log = paper.logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& line) {
        return line.contains(QStringLiteral("错误来自SubjectivePing"));
    })) << log.join('\n').toStdString();
}

} // namespace
} // namespace nv::test
