// The grader table of the program folder: "gradix.mdb", table tbl_pinginfo, which names the
// grader program of each convention flag. Every operation grader loads it the same way.
#pragma once
#include "grading/grading_context.h"
#include <QList>

namespace nv {

// Rebuilds the grader table from "gradix.mdb" of the program folder. Without the file, or when it
// cannot be read, the table stays empty (the rows read before an error are kept).
void LoadPingInfo(QList<PingInfoEntry>& pingInfo);

} // namespace nv
