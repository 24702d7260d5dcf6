// The log files as the exam client and an operator read them: exact lines, GBK, CR LF.
#include "run/logs.h"
#include "run/program_exit.h"
#include "run_folders.h"
#include "support/run_inputs_change.h"

#include <QByteArray>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

namespace nv {
namespace {

class Logs : public test::RunFolders {};

// Two calls append to the same file, one line per call in call order: the code, a comma, the text
// in quotes, then CR LF.
TEST_F(Logs, CreatelogWritesCodeCommaQuotedTextInGbk)
{
    // createlog writes into the folder named by KsPath, so the student folder is set before any
    // write; here it has no trailing backslash.
    changeInputs(run, [&](RunInputs& in) { in.KsPath = studentDir; });
    run.logs.createlog(9007, QStringLiteral("没有用于评分的数据库"));
    run.logs.createlog(13, QStringLiteral("他说\"对\""));
    QFile f(studentDir + "/NVScore.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Compared as raw bytes rather than through readGbk, so the encoding, the quoting and the line
    // ends are all checked exactly; the second line also fixes how quote marks inside the text
    // come out.
    EXPECT_EQ(bytes,
              QByteArray("9007,"
                         "\"\xc3\xbb\xd3\xd0\xd3\xc3\xd3\xda\xc6\xc0\xb7\xd6\xb5\xc4\xca\xfd\xbe"
                         "\xdd\xbf\xe2\"\r\n")
                  + QByteArray("13,\"\xcb\xfb\xcb\xb5\"\xb6\xd4\"\"\r\n"));
}

TEST_F(Logs, StudentFolderGetsItsBackslashOnce)
{
    // Both student-folder writers join the folder and the file name the same way, so each is
    // checked with the same steps.
    const std::function<void()> writers[] = {[&] { run.logs.createlog(1, QStringLiteral("x")); },
                                             [&] { run.logs.PingLog(QStringLiteral("x")); }};
    for (const auto& writer : writers) {
        // KsPath is reset for each writer, so the second writer also starts from a folder without
        // the backslash.
        changeInputs(run, [&](RunInputs& in) { in.KsPath = studentDir; });
        writer(); // the writers' folder gets its backslash; the second write finds it there
        writer();
        // The backslash is added only where the writers keep the folder, never in the run's
        // inputs.
        EXPECT_EQ(run.inputs().KsPath, studentDir); // the run's inputs stay as given
    }
    // Exactly two lines in each file shows that both writes of a writer reached the same file.
    EXPECT_EQ(readGbk(studentDir + "/NVScore.log"), QStringLiteral("1,\"x\"\r\n1,\"x\"\r\n"));
    EXPECT_EQ(readGbk(studentDir + "/pinglog.log"), QStringLiteral("x\r\nx\r\n"));
}

TEST_F(Logs, PingLogAndRunTraceAppendPlainLines)
{
    // KsPath already ends in a backslash here, and the logs still land in the student folder.
    changeInputs(run, [&](RunInputs& in) { in.KsPath = studentDir + u'\\'; });
    // PingLog writes the text as it stands plus CR LF, with no code and no quotes.
    run.logs.PingLog(QStringLiteral("考生路径:C:\\KS"));
    run.logs.PingLog(QStringLiteral("准考证号:4112"));
    // RunTraceLog is static and writes to the program folder, so it does not depend on KsPath.
    RunLogs::RunTraceLog(QStringLiteral("得到当前等级为3级"));
    EXPECT_EQ(readGbk(studentDir + "/pinglog.log"),
              QStringLiteral("考生路径:C:\\KS\r\n准考证号:4112\r\n"));
    EXPECT_EQ(readGbk(programDir + "/rubrixlog.dat"), QStringLiteral("得到当前等级为3级\r\n"));
}

// One row of the ReturnLog table: the kind, text and function name passed in, and the whole file
// expected after that single call.
struct ReturnCase {
    const char* name;
    int kind;
    const char* text;
    const char* function;
    const char* expected;
};

class ReturnLogTable : public Logs, public testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnLogTable, WritesStampLineThenKindAndText)
{
    const ReturnCase& c = GetParam();
    RunLogs::ReturnLog(int16_t(c.kind), QString::fromUtf8(c.text), QString::fromUtf8(c.function));
    // The first line is the fake clock's stamp in brackets, followed by " 函数名:[name]" only when a
    // function name is given; the second line is the kind, a space and the text, so an empty text
    // still leaves the space.
    EXPECT_EQ(readGbk(programDir + "/sReturn.Log"), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    ReturnLog, ReturnLogTable,
    testing::Values(ReturnCase{"command_line", 2, "1,C:\\KS,D:\\PF,4112,1", "",
                               "[2026/3/7 9:05:03]\r\n2 1,C:\\KS,D:\\PF,4112,1\r\n"},
                    ReturnCase{"function_name", 4, "DOMDocument", "GetConfigValue",
                               "[2026/3/7 9:05:03] 函数名:[GetConfigValue]\r\n4 DOMDocument\r\n"},
                    ReturnCase{"empty_text", 74, "", "", "[2026/3/7 9:05:03]\r\n74 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Logs, UnwritableStudentFolderWritesTpingAndEndsProgram)
{
    // The student folder does not exist, so the error log cannot be opened.
    changeInputs(run, [&](RunInputs& in) { in.KsPath = root.path() + QStringLiteral("/missing"); });
    // createlog does not return on this failure; it ends the program by throwing ProgramExit,
    // which is caught here.
    try {
        run.logs.createlog(9007, QStringLiteral("没有用于评分的数据库"));
        FAIL() << "program did not end";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, exitcode::LogUnwritable);
    }
    const QString tping = readGbk(programDir + "/tping.log");
    // The fallback record goes to tping.log in the program folder, starting with error number 75
    // and ending with the name of the failing writer.
    EXPECT_TRUE(tping.startsWith(QStringLiteral("错误号75错误内容"))) << tping.toStdString();
    EXPECT_TRUE(tping.endsWith(QStringLiteral("错误来自createlog()\r\n"))) << tping.toStdString();
    // The writer does not create the missing student folder.
    EXPECT_FALSE(QFile::exists(root.path() + "/missing"));
}

// The student folder is the student's: whatever stands in a log's place (a link to a file
// elsewhere, a dangling link, a FIFO) is never written through; a regular log takes its place.
TEST_F(Logs, StudentLogsNeverWriteThroughWhatStandsInTheirPlace)
{
    enum class Kind { LinkToFileElsewhere, DanglingLink, Fifo };
    struct Row {
        const char* name;
        Kind kind;
    };
    const Row rows[] = {{"link to a file elsewhere", Kind::LinkToFileElsewhere},
                        {"dangling link", Kind::DanglingLink},
                        {"FIFO", Kind::Fifo}};
    const std::function<void()> writers[] = {[&] { run.logs.createlog(1, QStringLiteral("x")); },
                                             [&] { run.logs.PingLog(QStringLiteral("x")); }};
    // A regular file outside the student folder: the target a link could write through.
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere.txt");
    for (const Row& r : rows) {
        for (const char* name : {"NVScore.log", "pinglog.log"}) {
            const QString log = studentDir + u'/' + QString::fromLatin1(name);
            // Both files are removed first, so each of the six combinations starts from nothing
            // left by the one before.
            QFile::remove(log);
            QFile::remove(elsewhere);
            QFile outside(elsewhere);
            ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
            // Known content, checked afterwards to show that the writers left it alone.
            outside.write("kept\n");
            outside.close();
            switch (r.kind) {
            case Kind::LinkToFileElsewhere:
                ASSERT_TRUE(QFile::link(elsewhere, log));
                break;
            case Kind::DanglingLink:
                ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/nowhere.txt"), log));
                break;
            case Kind::Fifo:
                // Opening a FIFO for writing blocks until a reader appears, so the writers must
                // not open it as a log.
                ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0644), 0);
                break;
            }
            changeInputs(run, [&](RunInputs& in) { in.KsPath = studentDir; });
            // Both writers run in every round, while only the file called name has something
            // standing in its place.
            for (const auto& writer : writers)
                writer();
            const QFileInfo info(log);
            // QFileInfo::isFile follows links, so isSymLink is checked separately to see that the
            // link itself was replaced.
            EXPECT_FALSE(info.isSymLink()) << r.name << " " << name;
            EXPECT_TRUE(info.isFile()) << r.name << " " << name;
            const QString expected = QString::fromLatin1(name) == QStringLiteral("NVScore.log")
                ? QStringLiteral("1,\"x\"\r\n")
                : QStringLiteral("x\r\n");
            EXPECT_EQ(readGbk(log), expected) << r.name << " " << name;
            EXPECT_EQ(readGbk(elsewhere), QStringLiteral("kept\n")) << r.name << " " << name;
            // The dangling link's target must not have been created by writing through the link.
            EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/nowhere.txt"))) << r.name;
        }
    }
}

TEST_F(Logs, OtherWritersSwallowFailures)
{
    // The student folder is missing; PingLog, unlike createlog, must not throw.
    changeInputs(run, [&](RunInputs& in) { in.KsPath = root.path() + QStringLiteral("/missing"); });
    EXPECT_NO_THROW(run.logs.PingLog(QStringLiteral("x")));
    // The program folder is now one that does not exist, so the program-folder writers fail as
    // well.
    programFolder.emplace(root.path() + "/noprog");
    EXPECT_NO_THROW(RunLogs::RunTraceLog(QStringLiteral("x")));
    // ReturnLog is called with two arguments here, so the function name has a default.
    EXPECT_NO_THROW(RunLogs::ReturnLog(2, QStringLiteral("x")));
    // No writer creates the missing program folder.
    EXPECT_FALSE(QFile::exists(root.path() + "/noprog"));
}

} // namespace
} // namespace nv
