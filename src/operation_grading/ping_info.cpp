/*
 * Builds the grader folder from programFolder() plus a trailing backslash.
 */
#include "operation_grading/ping_info.h"
#include "platform/paths.h"

namespace nv {

QString GraderFolder() { return programFolder() + u'\\'; }

} // namespace nv
