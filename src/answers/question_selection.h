// Which questions answer generation answers when the command line names some (QuestionList):
// GetTypeQuestions looks up the questions of a type and IsInQuestionList admits a question or a
// whole type. The text GetTypeQuestions leaves for IsInQuestionList lives in this object.
#pragma once
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

class Database;

class QuestionSelection {
public:
    // questionList: the run's QuestionList (empty: the whole paper).
    QuestionSelection(Database& analysisDb, QList<int16_t> questionList);

    // The question number of the type's only question; 0 when the type has none or several
    // (then "|" followed by each question number and "|" is kept for IsInQuestionList).
    int16_t GetTypeQuestions(int16_t typeId);
    // single: a question number from GetTypeQuestions, or 0. The kept text is cleared.
    bool IsInQuestionList(int16_t single, int16_t typeId, int16_t questionNo);

private:
    bool admits(int16_t single, int16_t typeId, int16_t questionNo) const;

    Database& db_;
    QList<int16_t> questionList_;
    QString typeQuestions_;
};

} // namespace nv
