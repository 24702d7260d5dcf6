// A run that would show a window needs the window module beside the executable: without it the
// run ends before start-up with exitcode::NoWindowModule, says which file it could not load on
// standard error and in the program folder's trace log, and touches neither the paper nor the
// student folder. Runs a copy of nvscore alone in a folder (no display is needed: the module is
// looked for before the widget application exists).
#include "run/program_exit.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

struct WindowRunCase {
    const char* name;
    const char* commandLine; // %1: the scratch folder
};

const WindowRunCase kWindowRuns[] = {
    {"report_on_a_desktop", "1,%1/ks,%1/pf,4112999999010001,1"},
    {"manual_start", "1,%1/ks,%1/pf,4112999999010001"},
};

class WithoutWindowModule : public ::testing::TestWithParam<WindowRunCase> {};

TEST_P(WithoutWindowModule, EndsNamingTheModule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (const char* folder : {"bin", "prog", "ks", "pf"})
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NVSCORE_BIN), root + "/bin/nvscore"));

    ProgramOptions options;
    options.set.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), root + "/prog");
    options.set.insert(QStringLiteral("DISPLAY"), QStringLiteral(":254"));
    options.unset << QStringLiteral("QT_QPA_PLATFORM") << QStringLiteral("WAYLAND_DISPLAY");
    const ProgramRun run = runProgram(
        root + "/bin/nvscore", {QString::fromLatin1(GetParam().commandLine).arg(root)}, options);

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, exitcode::NoWindowModule) << run.errText().toStdString();
    const QString expected = QStringLiteral("无法加载窗口模块 %1/bin/nvscore-windows.so").arg(root);
    EXPECT_TRUE(run.errText().contains(expected)) << run.errText().toStdString();
    QFile trace(root + "/prog/rubrixlog.dat");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString logged = QStringDecoder("GBK").decode(trace.readAll());
    EXPECT_TRUE(logged.startsWith(expected)) << logged.toStdString();
    EXPECT_EQ(QDir(root + "/ks").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(root + "/pf").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Runs, WithoutWindowModule, ::testing::ValuesIn(kWindowRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
