// The type dispatch of the grading pass: which grader grades which question type, in the order
// of the paper's types, filtered by the question list.
#pragma once
#include "grading/grading_context.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

// Which grader a type goes to (first match wins).
enum class GraderKind { Choice, Typing, TypingChinese12, Subjective, TrueFalse, Operation };

struct TypeRoute {
    GraderKind kind = GraderKind::Operation;
    QString waitText; // empty: the wait window's message is left as it is
};

// The table of the dispatch for one type; edition "广东版" shows "填空题" as "有序题".
TypeRoute RouteForType(int16_t typeId, const QString& testStyle, const QString& edition);

// Whether a full mark (deciphered) has a tenths digit other than 0 and 5 (2.3 yes; 2, 2.5, 10 no).
bool IsOddFullMark(const QVariant& fullMark);

// GradeAllTypes: sets ctx.OddFullMarks from the stored full marks, then grades every type of the
// paper that the question list selects. Each grader runs in one transaction of the grading
// database (a savepoint while the pass's own transaction is open); the pass's transaction is
// committed before the first operation type, whose grader programs read the file.
void GradeAllTypes(GradingContext& ctx, const QList<int16_t>& questionList);

// Commits the pass's open transaction (ctx.passWrites): before a grader program reads the file,
// and with the score copy. A commit the file refuses loses what the transaction held: it is logged
// as an error of `place` and the questions of the types graded in it are unstored; false then.
// Without an open transaction it does nothing and gives true.
bool CommitPassWrites(GradingContext& ctx, const QString& place);

} // namespace nv
