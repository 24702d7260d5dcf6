// The log files as the exam client and an operator read them: exact lines, GBK, CR LF.
#include "run/logs.h"
#include "run/program_exit.h"
#include "run_folders.h"

#include <QByteArray>
#include <functional>

namespace nv {
namespace {

class Logs : public test::RunFolders {};

TEST_F(Logs, CreatelogWritesCodeCommaQuotedTextInGbk)
{
    run.KsPath = studentDir;
    run.logs.createlog(9007, QStringLiteral("没有用于评分的数据库"));
    run.logs.createlog(13, QStringLiteral("他说\"对\""));
    QFile f(studentDir + "/NVScore.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, QByteArray("9007,\"\xc3\xbb\xd3\xd0\xd3\xc3\xd3\xda\xc6\xc0\xb7\xd6\xb5\xc4\xca\xfd\xbe\xdd\xbf\xe2\"\r\n")
                         + QByteArray("13,\"\xcb\xfb\xcb\xb5\"\xb6\xd4\"\"\r\n"));
}

TEST_F(Logs, StudentFolderGetsItsBackslashOnce)
{
    const std::function<void()> writers[] = {[&] { run.logs.createlog(1, QStringLiteral("x")); },
                                             [&] { run.logs.PingLog(QStringLiteral("x")); }};
    for (const auto& writer : writers) {
        run.KsPath = studentDir;
        writer();
        EXPECT_EQ(run.KsPath, studentDir + u'\\');
        writer();
        EXPECT_EQ(run.KsPath, studentDir + u'\\');
    }
    EXPECT_EQ(readGbk(studentDir + "/NVScore.log"), QStringLiteral("1,\"x\"\r\n1,\"x\"\r\n"));
    EXPECT_EQ(readGbk(studentDir + "/pinglog.log"), QStringLiteral("x\r\nx\r\n"));
}

TEST_F(Logs, PingLogAndRunTraceAppendPlainLines)
{
    run.KsPath = studentDir + u'\\';
    run.logs.PingLog(QStringLiteral("考生路径:C:\\KS"));
    run.logs.PingLog(QStringLiteral("准考证号:4112"));
    RunLogs::RunTraceLog(QStringLiteral("得到当前等级为3级"));
    EXPECT_EQ(readGbk(studentDir + "/pinglog.log"), QStringLiteral("考生路径:C:\\KS\r\n准考证号:4112\r\n"));
    EXPECT_EQ(readGbk(programDir + "/rubrixlog.dat"), QStringLiteral("得到当前等级为3级\r\n"));
}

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
    EXPECT_EQ(readGbk(programDir + "/sReturn.Log"), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(ReturnLog, ReturnLogTable, testing::Values(
    ReturnCase{"command_line", 2, "1,C:\\KS,D:\\PF,4112,1", "", "[2026/3/7 9:05:03]\r\n2 1,C:\\KS,D:\\PF,4112,1\r\n"},
    ReturnCase{"function_name", 4, "DOMDocument", "GetConfigValue", "[2026/3/7 9:05:03] 函数名:[GetConfigValue]\r\n4 DOMDocument\r\n"},
    ReturnCase{"empty_text", 74, "", "", "[2026/3/7 9:05:03]\r\n74 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Logs, UnwritableStudentFolderWritesTpingAndEndsProgram)
{
    run.KsPath = root.path() + QStringLiteral("/missing");
    try {
        run.logs.createlog(9007, QStringLiteral("没有用于评分的数据库"));
        FAIL() << "program did not end";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, exitcode::LogUnwritable);
    }
    const QString tping = readGbk(programDir + "/tping.log");
    EXPECT_TRUE(tping.startsWith(QStringLiteral("错误号75错误内容"))) << tping.toStdString();
    EXPECT_TRUE(tping.endsWith(QStringLiteral("错误来自createlog()\r\n"))) << tping.toStdString();
    EXPECT_FALSE(QFile::exists(root.path() + "/missing"));
}

TEST_F(Logs, OtherWritersSwallowFailures)
{
    run.KsPath = root.path() + QStringLiteral("/missing");
    EXPECT_NO_THROW(run.logs.PingLog(QStringLiteral("x")));
    programFolder.emplace(root.path() + "/noprog");
    EXPECT_NO_THROW(RunLogs::RunTraceLog(QStringLiteral("x")));
    EXPECT_NO_THROW(RunLogs::ReturnLog(2, QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(root.path() + "/noprog"));
}

} // namespace
} // namespace nv
