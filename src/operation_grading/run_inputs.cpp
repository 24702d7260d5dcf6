#include "operation_grading/run_inputs.h"
#include "run/run_state.h"

namespace nv {

OperationRunInputs OperationInputs(const GradingContext&)
{
    const RunState& rs = runState();
    OperationRunInputs in;
    in.KsPath = rs.KsPath;
    if (!in.KsPath.endsWith(u'\\'))
        in.KsPath += u'\\';
    in.QuestionList = rs.QuestionList;
    in.ExamGrade = rs.ExamGrade;
    return in;
}

} // namespace nv
