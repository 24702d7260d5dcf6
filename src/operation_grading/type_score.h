// The questions of one operation type graded by their grader programs (PingTypeScore): each
// convention, whole or split into flagged parts "[*" flag "$" part total "*]" part convention,
// goes through the part dispatcher to the grader programs; the obtained score and the collected
// error text are stored with the question, and the Office applications are closed at the end.
#pragma once
#include "grading/grading_context.h"
#include "operation_grading/grader_state.h"
#include <QString>
#include <cstdint>

namespace nv {

// Grades every question of type `typeId` in tbl_analysispaper. A question the question list
// leaves out is stored with 0. An error that stops the type is logged ("错误来自PingTypeScore").
// The parts are graded through ctx.operationGrader.
void PingTypeScore(GraderState& state, GradingContext& ctx, int16_t typeId,
                   const QString& graderProgram, const QString& typeName);

} // namespace nv
