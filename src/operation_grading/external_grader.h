// One convention part graded by its grader program: the command line (one argument text whose
// fields are separated by the grave accent), the wait with its time-out (setting
// Grading/GraderTimeoutMs, default 240000), one retry after a hang, the result files, the Outlook
// copy and the PowerPoint handling; and the in-process Access grader.
#pragma once
#include "grading/grading_context.h"
#include "grading/operation_grader.h"
#include "operation_grading/grader_environment.h"
#include "operation_grading/grader_state.h"
#include <QString>
#include <cstdint>

namespace nv {

// The field separator of grader command lines and of the log lines that echo them.
inline constexpr char16_t GraderFieldSeparator = u'`';

// The wait for one grader program in milliseconds.
int GraderTimeoutMs();
// The pause after each grader program before its score is taken (setting
// Grading/PauseAfterGraderMs, default 100; 0 for none).
int PauseAfterGraderMs();

// Grades one convention part (RunPartGrader): full marks handed to the grader are
// partTotal / partSum * fullMarks; the score comes back rounded to a whole number, halves upward.
// Throws RunError(11) when partSum is 0.
PartResult RunPartGrader(GraderState& state, GradingContext& ctx, const GraderEnvironment& env,
                         const QString& convention, const QString& graderProgram, int16_t typeId,
                         const QString& typeName, int16_t questionNo, int16_t partTotal,
                         int16_t partSum, float fullMarks);

// Runs grader program P on state.GraderAnsCont and state.GraderFullMarks (RunExternalGrader) and
// leaves state.GraderScore and state.GraderError. alternateFolder (a path text) is where the
// Outlook copy goes; empty for other conventions.
void RunExternalGrader(GraderState& state, GradingContext& ctx, const GraderEnvironment& env,
                       const QString& program, int16_t typeId, const QString& alternateFolder,
                       int16_t questionNo);

// Integer part, plus 1 when the fraction is 0.5 or more (7.5 -> 8, 7.49 -> 7).
float RoundHalfUp(float score);

} // namespace nv
