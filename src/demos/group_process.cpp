/*
 * Runs a program in a new session via setsid in the child, so its process id is also its group id,
 * and one kill on the negated id reaches everything it started. A local event loop waits until
 * either the process finishes or the single-shot limit fires, while the window thread keeps
 * painting.
 */
#include "demos/group_process.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace nv {

GroupRunEnd RunInOwnGroup(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted(-1))
        return GroupRunEnd::StartFailed;
    const pid_t group = static_cast<pid_t>(process.processId());

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    // Skipping the loop when the program has already ended keeps the wait from lasting until the
    // time-out.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.state() == QProcess::NotRunning) {
        ::kill(-group, SIGKILL); // what the program left running in its group ends with it
        return GroupRunEnd::Finished;
    }
    ::kill(-group, SIGKILL);
    // Reaps the killed leader so the QProcess is not destroyed while its process is still running.
    process.waitForFinished(-1);
    return GroupRunEnd::TimedOut;
}

} // namespace nv
