// The graders of the question types graded inside the program, as the grading pass calls them
// (one call per question type; each grader handles and logs its own errors and returns), and
// the small pieces the question list shares with them.
#pragma once
#include "grading/grading_context.h"
#include "grading/operation_grader.h"
#include <QString>
#include <cstdint>

namespace nv {

// Choice (1, 11) and true/false (27) questions of one type.
void NVChoosePing(GradingContext& ctx, int16_t typeId);
// Options of a choice question in the question bank (tbl_ChoiceVice); 0 when none or unreadable.
int16_t CountChoices(GradingContext& ctx, int16_t questionNo);
// The paper's multiple-choice rule (I_MoreChoiceScore of tbl_paper); 1 when unset or unreadable.
int16_t GetMoreChoiceRule(GradingContext& ctx);
// Fill-in, ordered, correction and free-text questions of one type.
void SubjectivePing(GradingContext& ctx, int16_t typeId);
// Marks subjective questions (S_SubjectiveGetScore 0 / -1), adding the column when missing.
bool DealSubjectiveTk(GradingContext& ctx);
// Typing questions (2 English, 3 Chinese, 12 typing with type000.log) from the result files.
void pingEtype(GradingContext& ctx, int16_t typeId);

// The stored text of an obtained score: truncated to one decimal (see the OddFullMarks rule).
QString FormatScore(const GradingContext& ctx, float score);
// Letters of the set bits of a choice mask, lowest first (5 -> "AC").
QString MaskToLetters(int16_t mask);
// List display of a fill-in answer: alternatives joined by " 或 ", blanks by " 与 ", markers
// removed.
QString FillAnswerDisplay(const QString& answer);

// Grades one operation convention (or its subjective items) through the operation grader.
PartResult GradePartConvention(GradingContext& ctx, const QString& convention,
                               const QString& graderProgram, int16_t typeId,
                               const QString& typeName, int16_t questionNo, float fullMarks);

} // namespace nv
