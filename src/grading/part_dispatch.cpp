// The part dispatcher of the operation grader: one convention (or convention part) goes to its
// grader program through the operation grader; a convention with subjective items is split into
// its items, and only the items carrying their own convention ("ans$") are graded.
#include "grading/flag_text.h"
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

int16_t addPoints(int16_t sum, int16_t points)
{
    const int32_t total = int32_t(sum) + points;
    if (total < INT16_MIN || total > INT16_MAX)
        throw RunError(err::Overflow);
    return int16_t(total);
}

} // namespace

PartResult GradePartConvention(GradingContext& ctx, const QString& convention,
                               const QString& graderProgram, int16_t typeId,
                               const QString& typeName, int16_t questionNo, float fullMarks)
{
    PartResult result;
    if (convention.contains(QStringLiteral("/*subjective"), Qt::CaseInsensitive)) {
        const QStringList items = SplitText(convention, QStringLiteral("/*")).mid(1);
        // Every item's points count toward the sum, the subjective item's own among them.
        int16_t sum = 0;
        for (const QString& item : items)
            if (!item.isEmpty())
                sum = addPoints(sum, GetCurrentTotal(item));
        for (const QString& item : items) {
            if (!item.contains(QStringLiteral("ans$"), Qt::CaseInsensitive))
                continue;
            const PartResult part =
                gradeOnePart(ctx, GetCurrentAns(item), graderProgram, typeId, typeName, questionNo,
                             GetCurrentTotal(item), sum, fullMarks);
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
