/*
 * Starts a private Xvfb server and reads the display number that Xvfb writes to its standard
 * output. The constructor allows 5 seconds for the process to start and up to 30 seconds for a
 * whole line. display_ is set only when a full line arrived and the server is still running. The
 * destructor stops the server, killing it after 10 seconds.
 */
#include "support/private_xvfb.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace nv::test {

bool PrivateXvfb::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

PrivateXvfb::PrivateXvfb()
{
    process_.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    if (!process_.waitForStarted(5000))
        return;
    QByteArray number;
    QDeadlineTimer deadline(30000);
    while (!number.contains('\n') && !deadline.hasExpired()
           && process_.state() == QProcess::Running)
        if (process_.waitForReadyRead(1000))
            number += process_.readAllStandardOutput();
    // A partial line, or a server that exited while writing, leaves display_ empty, which is the
    // "did not come up" signal.
    if (number.contains('\n') && process_.state() == QProcess::Running)
        display_ = ":" + number.trimmed();
}

PrivateXvfb::~PrivateXvfb()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

} // namespace nv::test
