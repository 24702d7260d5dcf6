// A program run in a process group of its own, so that ending it on a time-out also ends every
// program it started (a Windows launcher and the Windows program under it).
#pragma once
#include <QString>
#include <QStringList>

namespace nv {

enum class GroupRunEnd { Finished, StartFailed, TimedOut };

// Starts program with arguments (no shell) as the leader of a new session, waits up to timeoutMs
// while the window thread keeps painting (user input is held back), and on time-out kills the
// whole group.
GroupRunEnd RunInOwnGroup(const QString& program, const QStringList& arguments, int timeoutMs);

} // namespace nv
