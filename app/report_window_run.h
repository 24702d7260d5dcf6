// The report run with its window: the grading pass shown through the score report window, which
// the student leaves by handing in or returning to the exam.
#pragma once

namespace nv {

// Grades the paper, shows the report and waits until the window has left the run; returns the
// program's exit code.
int RunReportWindow();

} // namespace nv
