// The manual start on a desktop: with fewer than five fields nvscore asks for the access password
// in a window; closing that window without an answer ends the run silently, with its exit code,
// and nothing written to the student folder. The prompt comes from the window module, which the
// program loads with the windows' libraries for such a run. Runs on a private Xvfb display.
#include "platform/x11_windows.h"
#include "run/program_exit.h"
#include "support/private_xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace nv {
namespace {

using nv::test::PrivateXvfb;

class ManualStartOnDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateXvfb::available())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("ncre/prog");
        QDir(root.path()).mkpath("ks");
        xvfb = std::make_unique<PrivateXvfb>();
        ASSERT_FALSE(xvfb->display().isEmpty()) << "Xvfb gave no display number";
        display = xvfb->display();
        setenv("DISPLAY", display.constData(), 1);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        unsetenv("DISPLAY");
        xvfb.reset();
    }

    QTemporaryDir root;
    std::unique_ptr<PrivateXvfb> xvfb;
    QProcess program;
    QByteArray display;
};

TEST_F(ManualStartOnDisplay, ClosingThePasswordPromptEndsSilently)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("NVSCORE_PROGRAM_DIR", root.path() + "/ncre/prog");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(NVSCORE_BIN),
                  {QStringLiteral("1,%1/ks,%1/pf,4112999999010001").arg(root.path())});
    ASSERT_TRUE(program.waitForStarted());

    // The prompt is the program's only window.
    QList<x11::WindowId> windows;
    QDeadlineTimer deadline(60000);
    while (windows.isEmpty() && !deadline.hasExpired() && program.state() == QProcess::Running) {
        QThread::msleep(200);
        windows = x11::findWindowsByClass(QStringLiteral("nvscore"));
    }
    ASSERT_FALSE(windows.isEmpty())
        << "no password prompt appeared: " << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running); // waiting for the operator
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("/nvscore-windows.so")) << "the window module is not loaded";
    EXPECT_TRUE(mapped.contains("/libQt6Widgets.so"));
    for (x11::WindowId w : windows)
        x11::postClose(w);

    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), exitcode::WrongPassword)
        << program.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(root.path() + "/ks").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(root.path() + "/ncre/prog").entryList(QDir::Files),
              (QStringList{"rubrixlog.dat", "sReturn.Log"}));
}

} // namespace
} // namespace nv
