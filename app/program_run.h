// The run after the application exists, the same in the silent program and in the window module:
// the settings of the run, the Jet import, the run's context and its start-up with the steps that
// follow it (answer generation, the report, the manual start).
#pragma once
#include "run/app_options.h"
#include <QString>

namespace nv {

class Base;
class OperationGrader;
class RunContext;

// The windows of a run, which only the window module holds: the report window (which grades the
// paper) and the manual-start window. Each returns the program's exit code.
struct WindowRuns {
    int (*report)(RunContext& run, OperationGrader* operations, Base& windows,
                  const QString& resultJsonPath) = nullptr;
    int (*manualStart)(RunContext& run, OperationGrader& operations, Base& windows,
                       const QString& resultJsonPath) = nullptr;
};

// Runs start-up on the command-line text; returns the program's exit code. windows: null in a
// silent run, whose report is the summary on standard output and hand-in at once.
int RunProgram(const QString& commandLine, const AppOptions& options, const WindowRuns* windows);

} // namespace nv
