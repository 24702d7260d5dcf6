// The part dispatcher of the operation grader: one convention (or convention part) goes to its
// grader program through the operation grader; a convention with subjective items is split into
// its items, and only the items carrying their own convention ("ans$") are graded.
#include "grading/flagged_convention.h"
#include "grading/graders.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/text_helpers.h"

namespace nv {

namespace {

const QString kNoFlagMessage = QStringLiteral("没有在约定中标识使用哪个标志约定。");

// One run of the grader program. Without a program, or without an operation grader installed,
// the part scores 0 and says that no flag names its grader.
PartResult gradeOnePart(GradingContext& ctx, const QString& convention,
                        const QString& graderProgram, int16_t typeId, const QString& typeName,
                        int16_t questionNo, int16_t partTotal, int16_t partSum, float fullMarks)
{
    if (graderProgram.isEmpty() || !ctx.operationGrader)
        return PartResult{0, kNoFlagMessage};
    return ctx.operationGrader->runPartGrader(ctx, convention, graderProgram, typeId, typeName,
                                              questionNo, partTotal, partSum, fullMarks);
}

} // namespace

PartResult GradePartConvention(GradingContext& ctx, const QString& convention,
                               const QString& graderProgram, int16_t typeId,
                               const QString& typeName, int16_t questionNo, float fullMarks)
{
    PartResult result;
    if (FlaggedConvention::isSubjective(convention)) {
        // Every item's points count toward the sum, the subjective item's own among them.
        const FlaggedConvention items = FlaggedConvention::readSubjectiveItems(convention);
        for (const FlaggedPart& item : items.parts) {
            if (!item.gradedItem)
                continue;
            const PartResult part =
                gradeOnePart(ctx, item.ownConvention(), graderProgram, typeId, typeName, questionNo,
                             item.points, items.pointSum, fullMarks);
            result.score += part.score;
            result.message += QStringLiteral("\r\n") + part.message;
        }
    } else {
        result = gradeOnePart(ctx, convention, graderProgram, typeId, typeName, questionNo, 1, 1,
                              fullMarks);
    }
    // The caller receives the score through its plain text form.
    result.score = float(Val(Str(result.score)));
    return result;
}

} // namespace nv
