// The question-list filter of the type dispatch: with a question list on the command line only
// the question types that hold a listed question are graded.
#pragma once
#include "platform/database.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

// The questions of one type: with exactly one question returns its number; with several fills
// typeQuestionList with "|n1|n2|...|" and returns 0; with none returns 0.
int16_t ListTypeQuestions(Database& analysisDb, int16_t typeId, QString& typeQuestionList);

// Whether a type passes the filter: always without a list; else any listed number inside
// typeQuestionList (which is cleared), or n itself listed when typeQuestionList is empty.
bool TypeSelected(int16_t n, const QList<int16_t>& questionList, QString& typeQuestionList);

} // namespace nv
