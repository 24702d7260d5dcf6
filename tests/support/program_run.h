// Runs another program for a test (a tool, nvscore itself, an independent reader such as
// mdb-export or lnkinfo) with an argument list, no shell, and captures its output and exit code.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace nv::test {

struct ProgramOptions {
    QMap<QString, QString> set; // environment variables set for the program
    QStringList unset;          // environment variables removed for it
    QString workingDirectory;   // empty: the test's own
    int timeoutMs = 120000;     // a program still running then is killed

    // Options with a time-out and variables set, the rest as default. (Designated initializers
    // that leave members out would warn with -Wextra on GCC 12.)
    static ProgramOptions within(int timeoutMs, QMap<QString, QString> set = {})
    {
        ProgramOptions options;
        options.timeoutMs = timeoutMs;
        options.set = std::move(set);
        return options;
    }
};

struct ProgramRun {
    bool finished = false; // ended by itself within the time-out
    int exitCode = -1;     // -1 when it did not start, crashed or was killed
    QByteArray out;
    QByteArray err;
    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const ProgramOptions& options = {});

} // namespace nv::test
