// The answer rules of the objective questions: choice masks scored by the multiple-choice rule,
// and fill-in texts compared blank by blank against their accepted alternatives. Pure text and
// number logic, shared by the choice grader and the fill-in grader; no database, no window.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

class ChoiceFillPing {
public:
    // Scores one choice answer (bit masks as decimal texts) under the multiple-choice rule.
    // False when a run-time error stopped the rule; GetScore then keeps what it held.
    bool ChoicesPING(const QString& StandardAnswer, const QString& StudentsAnswer,
                     int16_t ChoiseViceNum, int16_t PingRule, float SubjectScore, float& GetScore);
    // Option letters of a mask, highest first (5 -> "CA").
    QString deCompose(int16_t intAnswer);
    // Characters of PaperAnswer found / not found in StandardAnswer (each repeat counts).
    int16_t GetRightNum(const QString& StandardAnswer, const QString& PaperAnswer);
    int16_t GetWrongNum(const QString& StandardAnswer, const QString& PaperAnswer);

    // Scores one fill-in answer blank by blank under the rule string ("F|F|T").
    // Normalises both answers in place. False when the rule could not run (no blank in the
    // rule string, a run-time error); GetScore then keeps what it held.
    bool FillPING1(QString& StandardAnswer, QString& StudentsAnswer, const QString& C_IsSubjective,
                   float SubjectScore, float& GetScore, bool& FlagSubHavWrong);
    // The rule string of a standard answer: "T" for a blank starting "/*subjective$", else "F".
    bool TranFill2To3(const QString& StandardAnswer2, QString& C_IsSubjective);
    // Escapes to full-width characters, full-width blanks to blanks, then the case and blank
    // rules of the standard answer's marker ([YN], [NY], [YY], [NN]) applied to both texts.
    void MakeStandardAnswer(QString& strStandardAnswer, QString& strStuAnswer);
    // Blank PosNum of an "@"-separated answer; positions past the last blank wrap to the first.
    QString GetString(const QString& Answer, int16_t PosNum);
    // Every occurrence replaced left to right, resuming after each replacement; pIntType 1
    // ignores letter case; "^p" stands for CR LF.
    QString ReplaceStr(const QString& pStrTotalStr, const QString& pStrFindStr,
                       const QString& pStrReplStr, int32_t pIntType);

    // True when the answer equals one of the "#"-separated alternatives (each trimmed).
    bool MatchAlternative(const QString& alternatives, const QString& answer);
};

} // namespace nv
