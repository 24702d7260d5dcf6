// The run trace of the Windows-operation component: every line goes to RunTraceLog, and to a
// listener when one is set (nvscore-winop prints the lines as they are written).
#pragma once
#include <QString>
#include <functional>

namespace nv {

void winopTrace(const QString& text);
void setWinopTraceListener(std::function<void(const QString&)> listener);

} // namespace nv
