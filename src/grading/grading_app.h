// What start-up calls to show the report window: builds the grading pass with the operation
// grader installed (or none), runs it, and leaves through the hand-in. Until the report window
// exists a run that asks for the report prints the summary on standard output and hands in.
#pragma once
#include "grading/grading_pass.h"
#include "grading/operation_grader.h"
#include <memory>

namespace nv {

// Grades the paper and hands in; returns the program's exit code.
int RunGradingAndReport();

// The operation grader the pass dispatches operation types to (default: NoOperationGrader).
void InstallOperationGrader(std::unique_ptr<OperationGrader> grader);
// The installed operation grader, or a NoOperationGrader when none is installed.
OperationGrader& InstalledOperationGrader();
// The run parameters of RunGradix.xml the pass reads.
PassParameters PassParametersFromXParas();

} // namespace nv
