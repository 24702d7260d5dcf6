#include "platform/process.h"

#include "platform/paths.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace nv {

namespace {

// A program named without a folder is looked up on PATH; a path text goes through nativePath.
QString programPath(const QString& program)
{
    if (program.contains(QLatin1Char('\\')) || program.contains(QLatin1Char('/'))
        || (program.size() >= 2 && program.at(1) == QLatin1Char(':')))
        return nativePath(program);
    return program;
}

} // namespace

Process::Process() : p(std::make_unique<QProcess>()) {}

Process::~Process()
{
    if (running())
        terminate();
}

bool Process::start(const QString& program, const QStringList& arguments, bool hidden,
                    const QString& workingFolder)
{
    if (running())
        terminate();
    started_ = false;
    group_ = 0;
    p = std::make_unique<QProcess>();
    // Output of the programs is not read; discarding it keeps a chatty program from filling memory.
    if (!keepOutput_)
        p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        p->setWorkingDirectory(nativePath(workingFolder));
    p->setProgram(programPath(program));
    p->setArguments(arguments);
    // Each program leads a process group of its own, so that ending it ends whatever it started.
    p->setChildProcessModifier([] { ::setpgid(0, 0); });
    p->start();
    started_ = p->waitForStarted(-1);
    group_ = started_ ? p->processId() : 0;
    return started_;
}

ProcessResult Process::wait(int timeoutMs)
{
    ProcessResult r;
    if (!started_)
        return r;
    if (p->state() != QProcess::NotRunning && !p->waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        if (p->state() != QProcess::NotRunning) {
            r.end = ProcessEnd::Hang;
            return r;
        }
    }
    if (p->exitStatus() == QProcess::CrashExit) {
        r.end = ProcessEnd::Crashed;
        return r;
    }
    r.end = ProcessEnd::Finished;
    r.exitCode = p->exitCode();
    return r;
}

void Process::terminate()
{
    if (p->state() == QProcess::NotRunning)
        return;
    endGroup();
    p->kill();
    p->waitForFinished(-1);
}

void Process::endGroup()
{
    // The group keeps the leader's id while any member lives, even after the leader ended.
    if (group_ > 0)
        ::kill(-pid_t(group_), SIGKILL);
}

bool Process::running() const { return p && p->state() != QProcess::NotRunning; }

qint64 Process::pid() const { return p->processId(); }

QString Process::errorText() const { return started_ || !p ? QString() : p->errorString(); }

QByteArray Process::output() const
{
    return keepOutput_ ? p->readAllStandardOutput() : QByteArray();
}

ProcessResult runProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                         bool hidden, const QString& workingFolder)
{
    Process process;
    if (!process.start(program, arguments, hidden, workingFolder))
        return {};
    const ProcessResult result = process.wait(timeoutMs);
    if (result.end == ProcessEnd::Hang)
        process.terminate();
    return result;
}

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    bool pending = false; // an argument has begun (possibly as an empty quoted one)
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            pending = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (pending)
                parts.append(current);
            current.clear();
            pending = false;
        } else {
            current.append(c);
            pending = true;
        }
    }
    if (pending)
        parts.append(current);
    return parts;
}

} // namespace nv
