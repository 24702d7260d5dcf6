// The grader table of the program folder ("gradix.mdb", table tbl_pinginfo: convention flag ->
// grader program) and the program folder as the grader run composes paths with it.
#pragma once
#include "grading/grading_context.h"
#include <QList>
#include <QString>

namespace nv {

// Rebuilds the grader table from "gradix.mdb" of the program folder. Without the file, or when it
// cannot be read, the table stays empty (the rows read before an error are kept).
void LoadPingInfo(QList<PingInfoEntry>& pingInfo);

// The program's own folder with a trailing backslash.
QString GraderFolder();

} // namespace nv
