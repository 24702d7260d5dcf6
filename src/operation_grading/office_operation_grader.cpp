/*
 * Forwards each OperationGrader call to the free grading functions, passing along the grader state
 * and environment that this object owns, so hang counts and last results persist between calls.
 */
#include "operation_grading/office_operation_grader.h"
#include "operation_grading/external_grader.h"
#include "operation_grading/ping_info.h"
#include "operation_grading/type_score.h"

namespace nv {

// Defaults are filled in once here, so every part grader run shares the same process factory and
// pause.
OfficeOperationGrader::OfficeOperationGrader(GraderEnvironment environment)
    : environment_(environment.withDefaults())
{}

void OfficeOperationGrader::gradeType(GradingContext& ctx, int16_t typeId, const QString& pingExe,
                                      const QString& testStyle)
{
    PingTypeScore(state_, ctx, typeId, pingExe, testStyle);
}

PartResult OfficeOperationGrader::runPartGrader(GradingContext& ctx, const QString& convention,
                                                const QString& graderProgram, int16_t typeId,
                                                const QString& typeName, int16_t questionNo,
                                                int16_t partTotal, int16_t partSum, float fullMarks)
{
    return RunPartGrader(state_, ctx, environment_, convention, graderProgram, typeId, typeName,
                         questionNo, partTotal, partSum, fullMarks);
}

// The ping info goes into the context, not into the grader state.
void OfficeOperationGrader::loadPingInfo(GradingContext& ctx) { LoadPingInfo(ctx.PingInfo); }

} // namespace nv
