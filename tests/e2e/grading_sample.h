// The sample exam built into a temporary root for one end-to-end test, and nvscore run on it as
// the exam client runs it: a command-line text, the program folder of the sample, no desktop
// unless a display is given.
#pragma once
#include "platform/database.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace nv::test {

struct NvscoreRun {
    int exitCode = -1;
    bool finished = false;
    QString out;
};

struct SampleExam {
    QTemporaryDir dir;
    QString root;

    SampleExam()
    {
        root = dir.path() + QStringLiteral("/exam");
        const ProgramRun build =
            runProgram(QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-sample"),
                       {QStringLiteral("build"), QStringLiteral(NVSCORE_SAMPLES_DIR "/exam"), root},
                       ProgramOptions::within(60000));
        EXPECT_TRUE(build.finished);
        EXPECT_EQ(build.exitCode, 0) << build.err.toStdString();
        // The program folder holds the grader programs; the sample's is the Windows-operation one.
        EXPECT_TRUE(
            QFile::copy(QStringLiteral(NVSCORE_TOOLS_DIR "/winping"), root + "/bin/winping"));
    }

    QString ks(const QString& ticket) const { return root + "/" + ticket + ".bak"; }
    QString pf(const QString& ticket) const { return root + "/" + ticket; }

    // "flag,ks,pf,ticket,mode" followed by the further fields given.
    QString commandLine(const QString& ticket, const QString& report,
                        const QString& rest = {}) const
    {
        QString line = report + "," + ks(ticket) + "," + pf(ticket) + "," + ticket + ",1";
        return rest.isEmpty() ? line : line + "," + rest;
    }

    NvscoreRun run(const QStringList& arguments, const QString& display = {},
                   int timeoutMs = 120000) const
    {
        ProgramOptions options;
        options.set.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), root + "/bin");
        options.unset << QStringLiteral("QT_QPA_PLATFORM");
        if (display.isEmpty())
            options.unset << QStringLiteral("DISPLAY");
        else
            options.set.insert(QStringLiteral("DISPLAY"), display);
        options.timeoutMs = timeoutMs;
        const ProgramRun p = runProgram(QStringLiteral(NVSCORE_BIN), arguments, options);
        NvscoreRun r;
        r.finished = p.finished;
        r.exitCode = p.exitCode;
        r.out = p.outText();
        return r;
    }

    std::unique_ptr<Database> analysis(const QString& ticket) const
    {
        return Database::open(pf(ticket) + "/analysis.mdb");
    }
};

} // namespace nv::test
