/*
 * Runs real programs through runProcess and Process and checks how each run is reported: a normal
 * exit with its code, a start that fails, a crash by signal, or a hang past the timeout. Arguments
 * reach the program unchanged. A working folder given as a backslashed text in another case is
 * resolved to the real folder. A hung child can be terminated and leaves no zombie behind.
 * splitCommandLine is checked on its own.
 */
#include "platform/process.h"
#include "temp_program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nv;

namespace {

TEST(ProcessTest, RunsAndReportsHowTheRunEnded)
{
    struct Case {
        const char* name;
        QString program;
        QStringList arguments;
        int timeoutMs;
        ProcessEnd end;
        int exitCode;
    };
    // exitCode is -1 for every end except Finished. The hang case gets 200 ms, so the
    // thirty-second sleep is cut short.
    const Case cases[] = {
        {"exit code", "sh", {"-c", "exit 3"}, 30000, ProcessEnd::Finished, 3},
        {"path text with backslashes",
         "\\bin\\sh",
         {"-c", "exit 0"},
         30000,
         ProcessEnd::Finished,
         0},
        {"missing program", "/no/such/program", {}, 30000, ProcessEnd::StartFailed, -1},
        {"killed by a signal", "sh", {"-c", "kill -9 $$"}, 30000, ProcessEnd::Crashed, -1},
        {"hung program", "sleep", {"30"}, 200, ProcessEnd::Hang, -1},
    };
    for (const Case& c : cases) {
        const ProcessResult r = runProcess(c.program, c.arguments, c.timeoutMs);
        EXPECT_EQ(r.end, c.end) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    }
}

TEST(ProcessTest, ArgumentsNeverPassThroughAShell)
{
    QTemporaryDir dir;
    const QString out = dir.path() + "/out.txt";
    // With sh -c the word after the script becomes $0, so "sh" fills that slot and the text and
    // output path arrive as $1 and $2. The file must then hold the text with its semicolon, dollar
    // sign and backquotes unexpanded.
    const ProcessResult r =
        runProcess("sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", "a;b $HOME `x`", out}, 30000);
    ASSERT_EQ(r.end, ProcessEnd::Finished);
    EXPECT_EQ(test::fileBytes(out), QByteArray("a;b $HOME `x`"));
}

TEST(ProcessTest, WorkingFolder)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Work");
    // The folder is given with backslashes and as "WORK", while the folder on disk is "Work". pwd
    // records where the child really ran.
    const ProcessResult r = runProcess("sh", {"-c", "pwd > where.txt"}, 30000, true,
                                       test::backslashed(dir.path()) + "\\WORK");
    ASSERT_EQ(r.end, ProcessEnd::Finished);
    EXPECT_EQ(test::fileBytes(dir.path() + "/Work/where.txt").trimmed(),
              QFile::encodeName(dir.path() + "/Work"));
}

TEST(ProcessTest, HungProgramIsTerminatedAndReaped)
{
    Process p;
    ASSERT_TRUE(p.start("sleep", {"30"}));
    const qint64 pid = p.pid();
    EXPECT_GT(pid, 0);
    // wait reports Hang after 100 ms but does not stop the child, which keeps running until
    // terminate.
    EXPECT_EQ(p.wait(100).end, ProcessEnd::Hang);
    EXPECT_TRUE(p.running());
    p.terminate();
    EXPECT_FALSE(p.running());
    // Once the child is reaped, its /proc entry is gone.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))); // reaped, no zombie left
}

TEST(ProcessTest, WaitingWithoutAStartReportsStartFailed)
{
    Process never;
    EXPECT_EQ(never.wait(0).end, ProcessEnd::StartFailed);
    Process failed;
    EXPECT_FALSE(failed.start("/no/such/program", {}));
    EXPECT_EQ(failed.wait(1000).end, ProcessEnd::StartFailed);
    EXPECT_FALSE(failed.running());
}

TEST(ProcessTest, SplitsCommandLines)
{
    struct Case {
        const char* line;
        QStringList parts;
    };
    // Quotes group blanks into one part and are dropped. An empty pair gives an empty part, quotes
    // inside a word join with the text around them, and an unclosed quote runs to the end of the
    // line.
    const Case cases[] = {
        {"word.exe a b", {"word.exe", "a", "b"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"\"C:\\Program Files\\x.exe\" \"one two\" three",
         {"C:\\Program Files\\x.exe", "one two", "three"}},
        {"a \"\" b", {"a", "", "b"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"tab\tseparated", {"tab", "separated"}},
        {"", {}},
        {"\"unterminated quote", {"unterminated quote"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.parts) << c.line;
}

} // namespace
