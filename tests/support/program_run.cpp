/*
 * Starts a program with the current environment, adjusted by the options, and waits for it up to
 * the time limit. A program still running then is killed. The exit code is read only after a
 * normal exit within the limit.
 */
#include "program_run.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace nv::test {

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const ProgramOptions& options)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = options.set.cbegin(); it != options.set.cend(); ++it)
        env.insert(it.key(), it.value());
    // Removals run after insertions, so a name that appears in both lists ends up absent.
    for (const QString& name : options.unset)
        env.remove(name);
    QProcess p;
    p.setProcessEnvironment(env);
    if (!options.workingDirectory.isEmpty())
        p.setWorkingDirectory(options.workingDirectory);
    p.start(program, arguments);
    ProgramRun r;
    r.finished = p.waitForFinished(options.timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    // After a timeout or a crash, exitCode keeps ProgramRun's default.
    if (r.finished && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace nv::test
