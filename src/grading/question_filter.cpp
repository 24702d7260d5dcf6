/*
 * Decides which question types the grading pass visits when a question list is given:
 * ListTypeQuestions collects a type's question numbers, and TypeSelected tests them against the
 * list.
 */
#include "grading/question_filter.h"
#include "platform/run_error.h"
#include "run/convert.h"

namespace nv {

int16_t ListTypeQuestions(Database& analysisDb, int16_t typeId, QString& typeQuestionList)
{
    typeQuestionList.clear();
    auto rs = analysisDb.openRecordset("select * from tbl_analysispaper where i_typeid="
                                       + QString::number(typeId));
    if (rs->recordCount() == 1)
        return convertingField("I_QuestionNo", "tbl_analysispaper",
                               [&] { return CInt(rs->value("I_QuestionNo")); });
    if (rs->recordCount() > 1) {
        typeQuestionList = "|";
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            typeQuestionList +=
                QString::number(convertingField("I_QuestionNo", "tbl_analysispaper",
                                                [&] { return CInt(rs->value("I_QuestionNo")); }))
                + "|";
    }
    return 0;
}

bool TypeSelected(int16_t n, const QList<int16_t>& questionList, QString& typeQuestionList)
{
    if (questionList.isEmpty())
        return true;
    if (!typeQuestionList.isEmpty()) {
        bool found = false;
        // Each number is searched with bars on both sides, so 5 matches "|3|5|" but not "|15|".
        for (int16_t e : questionList)
            if (typeQuestionList.contains("|" + QString::number(e) + "|"))
                found = true;
        // Cleared so the next type is not tested against this type's numbers.
        typeQuestionList.clear();
        return found;
    }
    return questionList.contains(n);
}

} // namespace nv
