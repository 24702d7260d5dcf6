/*
 * GetTypeQuestions returns a type's sole question number or keeps all its numbers as bar-delimited
 * text; IsInQuestionList admits against the run's list and then clears that text, so each lookup
 * serves a single check.
 */
#include "answers/question_selection.h"

#include "platform/database.h"
#include "run/convert.h"

#include <utility>

namespace nv {

QuestionSelection::QuestionSelection(Database& analysisDb, QList<int16_t> questionList)
    : db_(analysisDb), questionList_(std::move(questionList))
{}

int16_t QuestionSelection::GetTypeQuestions(int16_t typeId)
{
    typeQuestions_.clear();
    const auto rows =
        db_.openRecordset(QStringLiteral("select * from tbl_analysispaper where i_typeid=")
                          + QString::number(typeId));
    if (rows->recordCount() == 1)
        return CInt(rows->value(QStringLiteral("I_QuestionNo")));
    for (; !rows->eof(); rows->moveNext())
        typeQuestions_ +=
            QLatin1Char('|') + QString::number(CInt(rows->value(QStringLiteral("I_QuestionNo"))));
    // Closing bar: questions 3 and 12 give "|3|12|", so searching for "|1|" cannot match inside
    // 12.
    if (!typeQuestions_.isEmpty())
        typeQuestions_ += QLatin1Char('|');
    return 0;
}

bool QuestionSelection::IsInQuestionList(int16_t single, int16_t typeId, int16_t questionNo)
{
    const bool admitted = admits(single, typeId, questionNo);
    typeQuestions_.clear();
    return admitted;
}

bool QuestionSelection::admits(int16_t single, int16_t typeId, int16_t questionNo) const
{
    if (questionList_.isEmpty())
        return true;
    if (!typeQuestions_.isEmpty()) {
        for (const int16_t entry : questionList_) {
            const QString marked = QLatin1Char('|') + QString::number(entry) + QLatin1Char('|');
            // A questionNo below 1 admits the type when any listed number is among its questions.
            if (typeQuestions_.contains(marked) && (questionNo < 1 || questionNo == entry))
                return true;
        }
        return false;
    }
    // Without kept text, a nonzero single is matched, else the type id itself.
    const int16_t wanted = single != 0 ? single : typeId;
    return questionList_.contains(wanted);
}

} // namespace nv
