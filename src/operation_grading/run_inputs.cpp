/*
 * Copies folder, question list and exam grade from the context, adding a backslash to the folder
 * when it is missing.
 */
#include "operation_grading/run_inputs.h"

namespace nv {

OperationRunInputs OperationInputs(const GradingContext& ctx)
{
    OperationRunInputs in;
    in.KsPath = ctx.KsPath;
    if (!in.KsPath.endsWith(u'\\'))
        in.KsPath += u'\\';
    in.QuestionList = ctx.QuestionList;
    in.ExamGrade = ctx.ExamGrade;
    return in;
}

} // namespace nv
