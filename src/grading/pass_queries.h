// The statement texts the grading pass builds from the run: the paper check and the
// report query with its order clause. They are logged as written, so their exact text matters.
#pragma once
#include <QList>
#include <QString>
#include <cstdint>

namespace nv {

// "select * from tbl_analysispaper" or, with a list, "... where I_QuestionNo=3 or I_QuestionNo=5 ".
QString PaperCheckQuery(const QList<int16_t>& questionList);

// The query of the question list. The subjective-only form is complete as it stands; the other
// two get the order clause appended.
QString ReportQuery(bool subjectiveMode, bool subjectiveOnly, const QList<int16_t>& questionList);
bool ReportQueryTakesOrder(bool subjectiveMode, bool subjectiveOnly);
QString ReportOrderClause(bool isOperation, int32_t subjectCode);

} // namespace nv
