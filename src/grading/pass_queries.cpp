/*
 * Builds the SQL texts of the grading pass by joining strings from the question list and run
 * flags; an empty list means no question filter in either query.
 */
#include "grading/pass_queries.h"

namespace nv {

QString PaperCheckQuery(const QList<int16_t>& questionList)
{
    if (questionList.isEmpty())
        return "select * from tbl_analysispaper";
    QString q = "select * from tbl_analysispaper where ";
    for (int16_t e : questionList)
        q += "I_QuestionNo=" + QString::number(e) + " or ";
    q.chop(3); // the last "or " goes, the blank before it stays
    return q;
}

bool ReportQueryTakesOrder(bool subjectiveMode, bool subjectiveOnly)
{
    return !(subjectiveMode && subjectiveOnly);
}

QString ReportQuery(bool subjectiveMode, bool subjectiveOnly, const QList<int16_t>& questionList)
{
    // Subjective mode with subjective-only grading selects scored rows whose subjective score is
    // other than -1, already ordered, so no clause is appended.
    if (!ReportQueryTakesOrder(subjectiveMode, subjectiveOnly))
        return QString("select * from tbl_analysispaper where S_SubjectiveGetScore<>-1 ")
            + "And S_Score>0 order by I_TypeID,I_QuestionNo asc";
    const QString head =
        QString("Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC ")
        + "Where TA.I_QuestionNo=TC.I_QuestionNO ";
    if (questionList.isEmpty())
        return head + " ";
    QStringList group;
    for (int16_t e : questionList)
        if (e > 0)
            group << "TA.I_QuestionNo=" + QString::number(e);
    return head + " And " + "(" + group.join(" or ") + ") " + "And TA.S_Score>0 ";
}

QString ReportOrderClause(bool isOperation, int32_t subjectCode)
{
    if (!isOperation)
        return " Order By TA.I_TypeID, TA.I_QuestionNO";
    if (subjectCode == 2 || subjectCode == 3)
        return " Order by TA.I_TypeID,TA.I_QuestionNO";
    // Other operation subjects also order by the account's I_Distin within each type.
    return " Order by TA.I_TypeId,I_Distin,TA.I_QuestionNO";
}

} // namespace nv
