// The operator's manual start after the password: the manual-start window proposes a student's
// folders, each confirmed choice is graded and shown in the report, and a hand-in goes back to
// the manual-start window until the operator closes it.
#pragma once
#include <QString>

namespace nv {

class Base;
class OperationGrader;
class RunContext;

// Returns the program's exit code: Completed when the operator closed the window, else the code
// the report ended with.
int RunManualStart(RunContext& run, OperationGrader& operations, Base& windows,
                   const QString& resultJsonPath);

} // namespace nv
