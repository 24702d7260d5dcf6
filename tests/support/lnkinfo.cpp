/*
 * Runs the lnkinfo tool on a shortcut file with a 30-second limit and reads three path values from
 * its output. A run that times out or exits non-zero is reported as a test failure, but its output
 * is still parsed, so the view may come back partly or wholly empty.
 */
#include "lnkinfo.h"
#include "program_run.h"

#include <gtest/gtest.h>

namespace nv::test {

LnkinfoView lnkinfo(const QString& file)
{
    const ProgramRun run =
        runProgram(QStringLiteral("lnkinfo"), {file}, ProgramOptions::within(30000));
    EXPECT_TRUE(run.finished) << "lnkinfo " << file.toStdString();
    EXPECT_EQ(run.exitCode, 0) << "lnkinfo " << file.toStdString() << ": " << run.err.toStdString();
    LnkinfoView view;
    // Lines "<tab>Key<tab>: value"; values may hold colons themselves.
    for (const QString& line : run.outText().split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        // section(':', 1) keeps every later colon, so a value such as "C:\ks" stays whole; mid(1)
        // drops the one blank that follows the first colon.
        const QString value = line.section(QLatin1Char(':'), 1).mid(1);
        if (key == QLatin1String("Local path"))
            view.localPath = value;
        else if (key == QLatin1String("Relative path"))
            view.relativePath = value;
        else if (key == QLatin1String("Working directory"))
            view.workingDirectory = value;
    }
    return view;
}

} // namespace nv::test
