// What start-up calls to show the report window: builds the grading pass over the run with the
// operation grader given (or none), runs it, and leaves through the hand-in. Until the report
// window exists a run that asks for the report prints the summary on standard output and hands in.
#pragma once
#include <QString>

namespace nv {

class OperationGrader;
class RunContext;

// Grades the paper and hands in; returns the program's exit code. operations: the grader of the
// operation types, null for none; resultJsonPath: the --result-json file, empty for none.
int RunGradingAndReport(RunContext& run, OperationGrader* operations, const QString& resultJsonPath);

} // namespace nv
