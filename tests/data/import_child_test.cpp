// The reading child of the Access import (nvscore-import --copy): it ends with the program that
// started it, runs with a bounded address space, and what a killed import left beside a file is
// removed by the next import of that file.
#include "data/jet_import.h"
#include "platform/address_sanitizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace nv;

namespace {

const QString kTool = QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-import");

// Whether the process still runs (a zombie waiting for a reaper does not).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

[[maybe_unused]] QByteArray limitLine(qint64 pid, const char* name) // not under AddressSanitizer
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : limits.readAll().split('\n'))
        if (line.startsWith(name))
            return line;
    return {};
}

// A reading child that waits for ever (its file is a FIFO nobody writes), started by a shell
// that is then killed.
TEST(ImportChild, EndsWithTheProgramThatStartedIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("analysis.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString pidFile = dir.filePath("child.pid");
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {"-c", "\"$0\" --copy \"$1\" \"$2\" & echo $! > \"$3\"; wait", kTool, fifo,
                 dir.filePath("out.sqlite"), pidFile});
    ASSERT_TRUE(shell.waitForStarted());
    qint64 child = 0;
    QElapsedTimer waited;
    waited.start();
    while (child == 0 && waited.elapsed() < 10000) {
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly))
            child = f.readAll().trimmed().toLongLong();
        QThread::msleep(20);
    }
    ASSERT_GT(child, 0);
    QThread::msleep(300); // the child is at its read now

#if !NV_ADDRESS_SANITIZER
    const QByteArray memory = limitLine(child, "Max address space");
    EXPECT_FALSE(memory.isEmpty());
    EXPECT_FALSE(memory.contains("unlimited")) << memory.constData();
#endif

    ::kill(pid_t(shell.processId()), SIGKILL);
    shell.waitForFinished();
    waited.restart();
    while (running(child) && waited.elapsed() < 5000)
        QThread::msleep(20);
    const bool outlived = running(child);
    if (outlived)
        ::kill(pid_t(child), SIGKILL);
    EXPECT_FALSE(outlived);
}

TEST(ImportChild, WaitGrowsWithTheFileWithinTheLimit)
{
    JetImportTool tool;
    EXPECT_EQ(jetReadTimeoutMs(tool, 0), 20000 * kJetReadSlowdown);
    EXPECT_EQ(jetReadTimeoutMs(tool, 3 * 1024 * 1024), 26000 * kJetReadSlowdown);
    EXPECT_EQ(jetReadTimeoutMs(tool, qint64(10) << 30), 240000 * kJetReadSlowdown);
}

TEST(ImportChild, WhatAKilledImportLeftIsRemovedByTheNextOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("analysis.mdb");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(NVSCORE_FIXTURES_DIR "/jet/DateTestDatabase.mdb"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QFile left(dir.filePath(".analysis.mdb.Ab12Cd"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    JetImportTool tool;
    tool.program = kTool;
    importJetFile(file, tool);
    EXPECT_FALSE(QFile::exists(dir.filePath(".analysis.mdb.Ab12Cd")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"analysis.mdb", "analysis.mdb.jet"}));
}

} // namespace
