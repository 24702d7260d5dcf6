/*
 * Stands in as the operation grader: each grading entry point only logs, at level 0, that no
 * operation grader is installed for the type, and loadPingInfo loads the grader table into the
 * context.
 */
#include "grading/no_operation_grader.h"
#include "grading/grader_table.h"
#include "grading/grading_context.h"
#include "run/logs.h"

namespace nv {

QString NoOperationGraderText(int16_t typeId, const QString& testStyle)
{
    return "[PingTypeScore] 没有安装操作题评分程序: 题型 " + QString::number(typeId) + " "
        + testStyle;
}

void NoOperationGrader::gradeType(GradingContext& ctx, int16_t typeId, const QString&,
                                  const QString& testStyle)
{
    ctx.log().createlog(0, NoOperationGraderText(typeId, testStyle));
}

PartResult NoOperationGrader::runPartGrader(GradingContext& ctx, const QString&, const QString&,
                                            int16_t typeId, const QString& typeName, int16_t,
                                            int16_t, int16_t, float)
{
    ctx.log().createlog(0, NoOperationGraderText(typeId, typeName));
    // An empty result: score 0 and no message.
    return {};
}

void NoOperationGrader::loadPingInfo(GradingContext& ctx) { LoadPingInfo(ctx.PingInfo); }

} // namespace nv
