// Other programs run through QProcess with an argument list, never through a shell, each in a
// process group of its own.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace nv {

// Every way a run can end.
enum class ProcessEnd { Finished, StartFailed, Crashed, Hang };

struct ProcessResult {
    ProcessEnd end = ProcessEnd::StartFailed;
    int exitCode = -1;
};

class Process {
public:
    Process();
    ~Process();
    // Starts the program (a path text) with its arguments; hidden asks for no visible window
    // (best effort on X11). False when it could not be started.
    bool start(const QString& program, const QStringList& arguments, bool hidden = true,
               const QString& workingFolder = {});
    // Waits up to timeoutMs; a program still running then is reported as Hang (not killed).
    ProcessResult wait(int timeoutMs);
    void terminate(); // kill with its whole process group, then reap
    // Ends what is left of the program's process group (children it left running); the program
    // itself may have ended already.
    void endGroup();
    bool running() const;
    qint64 pid() const;
    // Keeps what the next started program writes to standard output (otherwise discarded), for
    // output() once it has ended.
    void keepOutput(bool keep) { keepOutput_ = keep; }
    QByteArray output() const;
    // Why the program could not be started (the system's reason), empty when it was.
    QString errorText() const;

private:
    std::unique_ptr<QProcess> p;
    bool started_ = false; // start() succeeded at least once
    qint64 group_ = 0;     // the process group of the last program started
    bool keepOutput_ = false;
};

// Start, wait, and terminate on time-out: the common case.
ProcessResult runProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                         bool hidden = true, const QString& workingFolder = {});

// Splits a command-line text into program and arguments (blanks separate, double quotes group).
QStringList splitCommandLine(const QString& commandLine);

} // namespace nv
