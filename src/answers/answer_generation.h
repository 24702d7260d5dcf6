// The steps of CreateAnswer and what they share: the inputs, the host, whether the paper stores
// its answers scrambled, the question selection and the field list the typing steps carry over.
#pragma once
#include "answers/create_answer.h"
#include "answers/question_selection.h"
#include "operations/base.h"

#include <QStringList>
#include <optional>

namespace nv {

class Recordset;

class AnswerGeneration {
public:
    AnswerGeneration(const CreateAnswerInputs& inputs, PackageHost& host);
    void run();

private:
    // create_answer.cpp
    void objectiveAnswers();   // step 1
    void fillInAlternatives(); // step 2
    void clientAnswers();      // step 3
    // typing_answers.cpp
    void chineseTyping(); // step 4
    void englishTyping(); // step 5
    void typeTwelve();    // step 6
    // operation_answers.cpp
    void windowsOperations(); // step 7
    void resultPackages();    // step 8
    void conventionChecks();  // step 9

    // The convention of the row, unscrambled when the paper scrambles answers; nullopt for Null.
    std::optional<QString> convention(const Recordset& row, const QString& field) const;
    // Whether the question list admits the type (questionNo 0) or the one question of it.
    bool admitsType(int16_t typeId, int16_t questionNo = 0);
    // The length line of a typing step: the second field of the convention, or "10" (with the
    // field list the previous step left when the convention is Null).
    QString typingLength(const Recordset& row);
    QString student(const QString& name) const { return ksPath_ + name; }

    const CreateAnswerInputs& in_;
    PackageHost& host_;
    Database& db_;
    QString ksPath_;
    QString programFolder_;
    bool scrambled_ = false;
    QuestionSelection selection_;
    QStringList typingFields_;
    Base ownBase_;
    Base& base_; // the run's Base, or ownBase_ when the caller gave none
};

} // namespace nv
