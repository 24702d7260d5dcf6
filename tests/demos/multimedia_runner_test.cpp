// The theory review window's multimedia runner: the ".a5r" name rule, the runner setting, the
// missing-file log line, the screen-saver flag and the time-out that ends the runner's group.
#include "demos/multimedia_runner.h"
#include "run/logs.h"
#include "support/program_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <signal.h>

namespace nv::test {
namespace {

// Names are trimmed, and ".a5r" is appended unless the name already ends in it, whatever the case.
// "intro.a5r.bak" also comes back unchanged.
TEST(MultimediaRunner, NameRule)
{
    struct Case {
        const char* name;
        const char* run;
    } cases[] = {{"intro", "intro.a5r"},
                 {"intro.A5R", "intro.A5R"},
                 {"  intro  ", "intro.a5r"},
                 {"intro.a5r.bak", "intro.a5r.bak"}};
    for (const Case& c : cases)
        EXPECT_EQ(MultimediaFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.run))
            << c.name;
}

// Records every setRunning value in order, so a test can check that the flag was raised before the
// run and lowered after it.
class RecordingFlag : public ScreenSaverFlag {
public:
    void setRunning(bool running) override { calls.push_back(running); }
    std::vector<bool> calls;
};

class MultimediaRunnerTest : public ::testing::Test {
protected:
    // Creates the xtras folder for media and the ks folder for logs. Every message box is recorded
    // as "title|text" so its title and text can be checked together.
    void SetUp() override
    {
        QDir().mkpath(program.path() + QStringLiteral("/xtras"));
        QDir().mkpath(ks);
        run.programFolder = program.path();
        run.logs = &logs;
        run.screenSaver = &flag;
        run.box = [this](const QString& text, const QString& title) {
            boxes.push_back(title + u'|' + text);
        };
    }
    // A runner script in the program folder; it records its arguments in args.txt.
    void runner(const QByteArray& tail)
    {
        const QString path = program.path() + QStringLiteral("/runner.sh");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args.txt\"\n" + tail);
        f.close();
        // Without the owner's execute bit the runner could not be started, and every run test
        // would see it as missing.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        program.writeIni("[Demo]\nMultimediaRunner=runner.sh\n");
    }
    QString read(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The log is decoded as GBK, so the Chinese text only matches if pinglog.log was written
        // in that encoding.
        QStringDecoder gbk("GBK");
        return gbk(f.readAll());
    }

    ProgramFolder program;
    QTemporaryDir dir;
    QString ks = dir.filePath(QStringLiteral("ks"));
    RunLogs logs{ks};
    RecordingFlag flag;
    std::vector<QString> boxes;
    MultimediaRun run;
};

// A name of only spaces stops before the runner: one box asks for the file, and the screen-saver
// flag is never touched.
TEST_F(MultimediaRunnerTest, EmptyNameAsksForTheFile)
{
    RunMultimedia(QStringLiteral("   "), run);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              QStringLiteral("评分|无法确认多媒体文件名，请确认多媒体文件位置是否正确？"));
    EXPECT_TRUE(flag.calls.empty());
}

// The missing file is logged with a backslash path under xtras and a CRLF ending. The flag is
// still raised and lowered, and no args.txt shows that the runner never ran.
TEST_F(MultimediaRunnerTest, MissingMediaIsLoggedAndTheFlagIsReset)
{
    runner("");
    RunMultimedia(QStringLiteral("intro"), run);
    EXPECT_EQ(read(dir.filePath(QStringLiteral("ks/pinglog.log"))),
              QStringLiteral("文件") + program.path()
                  + QStringLiteral("\\xtras\\intro.a5r 未找到！\r\n"));
    EXPECT_EQ(flag.calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(QFile::exists(program.path() + QStringLiteral("/args.txt")));
}

// The runner gets one argument: the full media path, with the name's case kept as given.
TEST_F(MultimediaRunnerTest, RunsTheRunnerOnTheMediaFile)
{
    runner("");
    QFile media(program.path() + QStringLiteral("/xtras/intro.A5R"));
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.close();
    RunMultimedia(QStringLiteral("intro.A5R"), run);
    EXPECT_EQ(read(program.path() + QStringLiteral("/args.txt")),
              program.path() + QStringLiteral("/xtras/intro.A5R\n"));
    EXPECT_EQ(flag.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(boxes.empty());
}

// A 500 ms time-out must return well within 10 s, although the runner and its helper each sleep
// for 60 s.
TEST_F(MultimediaRunnerTest, TimeOutEndsTheRunnersWholeGroup)
{
    // The runner starts a helper of its own and hangs; the time-out must end both.
    runner("sleep 60 &\necho $! > \"$(dirname \"$0\")/child.txt\"\nsleep 60\n");
    QFile media(program.path() + QStringLiteral("/xtras/intro.a5r"));
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.close();
    run.timeoutMs = 500;
    QElapsedTimer clock;
    clock.start();
    RunMultimedia(QStringLiteral("intro"), run);
    EXPECT_LT(clock.elapsed(), 10000);
    const pid_t child = read(program.path() + QStringLiteral("/child.txt")).trimmed().toInt();
    ASSERT_GT(child, 0);
    // The helper is gone (a zombie awaiting its reaper counts as gone: it cannot run).
    bool gone = ::kill(child, 0) != 0;
    // Polls for up to 50 × 20 ms = 1 s, reading the state field from /proc to tell a zombie from a
    // live process.
    for (int i = 0; !gone && i < 50; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        gone = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        if (!gone)
            QThread::msleep(20);
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(flag.calls, (std::vector<bool>{true, false}));
}

// "../secret" would name program/secret.a5r, which exists. No args.txt shows that the runner was
// not started for it.
TEST_F(MultimediaRunnerTest, NameCannotLeaveTheXtrasFolder)
{
    runner("");
    QFile outside(program.path() + QStringLiteral("/secret.a5r"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    RunMultimedia(QStringLiteral("../secret"), run);
    EXPECT_FALSE(QFile::exists(program.path() + QStringLiteral("/args.txt")));
}

} // namespace
} // namespace nv::test
