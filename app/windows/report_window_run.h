// The report run with its window: the grading pass shown through the score report window, which
// the student leaves by handing in or returning to the exam.
#pragma once
#include <QString>

namespace nv {

class Base;
class OperationGrader;
class RunContext;

// Grades the paper, shows the report and waits until the window has left the run; returns the
// program's exit code.
// operations: the grader of the operation types, null for none; windows: the Windows-operation
// component answer generation runs its conventions on.
int RunReportWindow(RunContext& run, OperationGrader* operations, Base& windows,
                    const QString& resultJsonPath);

} // namespace nv
