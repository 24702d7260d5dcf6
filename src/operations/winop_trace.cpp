/*
 * Each trace line goes to the run trace log first, then to the single listener when one is set.
 */
#include "operations/winop_trace.h"

#include "run/logs.h"

namespace nv {

namespace {
std::function<void(const QString&)>& listener()
{
    static std::function<void(const QString&)> l;
    return l;
}
} // namespace

void winopTrace(const QString& text)
{
    RunLogs::RunTraceLog(text);
    if (listener())
        listener()(text);
}

void setWinopTraceListener(std::function<void(const QString&)> l) { listener() = std::move(l); }

} // namespace nv
