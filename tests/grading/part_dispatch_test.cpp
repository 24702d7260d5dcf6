// The part dispatcher: what it hands to the operation grader for a plain convention and for a
// convention with subjective items, and the score and message it gives back.
#include "grading/graders.h"
#include "grading/operation_grader.h"
#include "paper_fixture.h"

namespace nv::test {
namespace {

// The arguments of one runPartGrader call, kept so a test can compare what the dispatcher passed.
struct PartCall {
    QString convention, program;
    int typeId, questionNo, partTotal, partSum;
    QString typeName;
    float fullMarks;
};

// Records each part it is asked to grade and answers with the next scripted result.
class RecordingGrader : public OperationGrader {
public:
    QList<PartCall> calls;
    QList<PartResult> results;

    // Whole-type grading and loading are no-ops, so only part grading is seen here.
    void gradeType(GradingContext&, int16_t, const QString&, const QString&) override {}
    void loadPingInfo(GradingContext&) override {}
    PartResult runPartGrader(GradingContext&, const QString& convention, const QString& program,
                             int16_t typeId, const QString& typeName, int16_t questionNo,
                             int16_t partTotal, int16_t partSum, float fullMarks) override
    {
        calls << PartCall{convention, program, typeId,   questionNo,
                          partTotal,  partSum, typeName, fullMarks};
        // Once the scripted results run out, each further call scores a default PartResult.
        return results.isEmpty() ? PartResult{} : results.takeFirst();
    }
};

// The message given when a part cannot be sent to a grader, either because there is no program or
// because there is no grader.
const QString kNoFlag = QStringLiteral("没有在约定中标识使用哪个标志约定。");

TEST(PartDispatch, WholeConventionGoesToTheGrader)
{
    GradingContext ctx;
    RecordingGrader grader;
    grader.results = {PartResult{8, "err line"}};
    ctx.operationGrader = &grader;

    // A convention without item markers is passed through whole with partTotal and partSum both 1.
    // The grader's score and message come back unchanged.
    const PartResult r =
        GradePartConvention(ctx, "#Bcheck|a", "wordping.exe", 5, "Word操作题", 12, 10);

    ASSERT_EQ(grader.calls.size(), 1);
    const PartCall& c = grader.calls[0];
    EXPECT_EQ(c.convention, "#Bcheck|a");
    EXPECT_EQ(c.program, "wordping.exe");
    EXPECT_EQ(c.typeId, 5);
    EXPECT_EQ(c.typeName, "Word操作题");
    EXPECT_EQ(c.questionNo, 12);
    EXPECT_EQ(c.partTotal, 1);
    EXPECT_EQ(c.partSum, 1);
    EXPECT_FLOAT_EQ(c.fullMarks, 10);
    EXPECT_FLOAT_EQ(r.score, 8);
    EXPECT_EQ(r.message, "err line");
}

TEST(PartDispatch, NoProgramOrNoGraderScoresZero)
{
    GradingContext ctx;
    RecordingGrader grader;
    ctx.operationGrader = &grader;
    // An empty program name scores 0 with kNoFlag and never reaches the grader.
    PartResult r = GradePartConvention(ctx, "conv", "", 5, "Word", 1, 10);
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, kNoFlag);
    EXPECT_TRUE(grader.calls.isEmpty());

    // A null grader gives the same 0 and kNoFlag, even with a program named.
    ctx.operationGrader = nullptr;
    r = GradePartConvention(ctx, "conv", "wordping.exe", 5, "Word", 1, 10);
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, kNoFlag);
}

TEST(PartDispatch, SubjectiveItemsGradedOneByOne)
{
    GradingContext ctx;
    RecordingGrader grader;
    grader.results = {PartResult{2, "first"}, PartResult{3.5f, "second"}};
    ctx.operationGrader = &grader;
    // The subjective$4 header counts toward partSum but is not graded. The ans$2 and ANS$6
    // markers, matched in either case, each start an item whose trimmed text is graded on its own.
    // That gives partSum 12 = 4 + 2 + 6, with each item's own weight as its partTotal.
    const QString convention = QStringLiteral(
        "/*subjective$4*/ 写一段说明\r\n/*ans$2*/\r\nconvA\r\n/*ANS$6*/\r\nconvB\r\n");

    // fullMarks 24 goes to every item unchanged. The scores add up, 2 + 3.5 = 5.5, and each
    // message is appended after a CRLF.
    const PartResult r = GradePartConvention(ctx, convention, "excelping.exe", 6, "Excel", 3, 24);

    ASSERT_EQ(grader.calls.size(), 2);
    EXPECT_EQ(grader.calls[0].convention, "convA");
    EXPECT_EQ(grader.calls[0].partTotal, 2);
    EXPECT_EQ(grader.calls[0].partSum, 12);
    EXPECT_FLOAT_EQ(grader.calls[0].fullMarks, 24);
    EXPECT_EQ(grader.calls[1].convention, "convB");
    EXPECT_EQ(grader.calls[1].partTotal, 6);
    EXPECT_EQ(grader.calls[1].partSum, 12);
    EXPECT_FLOAT_EQ(r.score, 5.5f);
    EXPECT_EQ(r.message, "\r\nfirst\r\nsecond");
}

TEST(PartDispatch, SubjectiveItemsWithoutProgram)
{
    GradingContext ctx;
    RecordingGrader grader;
    ctx.operationGrader = &grader;
    // With no program, each of the two items adds its own CRLF and kNoFlag line and scores 0.
    const PartResult r = GradePartConvention(ctx, "/*Subjective$4*/ x /*ans$2*/\r\nA/*ans$2*/\r\nB",
                                             "", 6, "Excel", 3, 8);
    EXPECT_TRUE(grader.calls.isEmpty());
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, "\r\n" + kNoFlag + "\r\n" + kNoFlag);
}

TEST(PartDispatch, SubjectiveOnlyGradesNothing)
{
    GradingContext ctx;
    RecordingGrader grader;
    ctx.operationGrader = &grader;
    // A convention holding only the subjective header has no items to grade, so it gives a score
    // of 0 and an empty message even though a program is named.
    const PartResult r =
        GradePartConvention(ctx, "/*subjective$5*/ 论述", "p.exe", 6, "Excel", 3, 8);
    EXPECT_TRUE(grader.calls.isEmpty());
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_EQ(r.message, "");
}

} // namespace
} // namespace nv::test
