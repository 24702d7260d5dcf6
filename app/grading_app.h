// What start-up calls to show the report window: builds the grading pass over the run with the
// operation grader given (or the grader programs of the program folder), runs it, and leaves
// through the hand-in. Until the report window exists a run that asks for the report prints the
// summary on standard output and hands in.
#pragma once
#include "grading/grading_pass.h"
#include <QString>

namespace nv {

class OperationGrader;
class RunContext;

// Grades the paper and hands in; returns the program's exit code. operations: the grader of the
// operation types, null for the grader programs of the program folder; resultJsonPath: the
// --result-json file, empty for none; printSummary: print the run's short summary (SummaryText)
// on standard output before the hand-in.
int RunGradingAndReport(RunContext& run, OperationGrader* operations, const QString& resultJsonPath,
                        bool printSummary);

// The run parameters of RunGradix.xml the pass reads.
PassParameters PassParametersFromXParas(RunContext& run);

} // namespace nv
