// The program folder as the grader run composes paths with it; the grader table itself is loaded
// by LoadPingInfo (grading/grader_table.h).
#pragma once
#include "grading/grader_table.h"
#include <QString>

namespace nv {

// The program's own folder with a trailing backslash.
QString GraderFolder();

} // namespace nv
