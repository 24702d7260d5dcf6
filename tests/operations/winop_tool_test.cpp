// nvscore-winop as an exam author runs it: a convention file against a student folder.
#include "platform/text_file.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// Exit code and the decoded standard output and error of one run of the tool.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Starts the built tool from NVSCORE_TOOLS_DIR with the given arguments, bounded by
// ProgramOptions::within(60000, …). NVSCORE_PROGRAM_DIR is set to programDir so the tool writes
// into the test's program folder and not its own.
ToolRun runTool(const QStringList& arguments, const QString& programDir)
{
    const ProgramRun r = runProgram(
        QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-winop"), arguments,
        ProgramOptions::within(60000, {{QStringLiteral("NVSCORE_PROGRAM_DIR"), programDir}}));
    // This is EXPECT and not ASSERT because gtest's ASSERT macros only compile in functions
    // returning void. An unfinished run is still reported, and its partial result is returned so
    // the caller's own checks also run.
    EXPECT_TRUE(r.finished);
    return {r.exitCode, r.outText(), r.errText()};
}

// Each test gets a fresh temporary folder holding ks as the student folder and prog as the program
// folder; convention files are written next to them, outside the student folder.
class WinopToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ks = dir.path() + "/ks";
        program = dir.path() + "/prog";
        QDir().mkpath(ks);
        QDir().mkpath(program);
    }
    // Writes the bytes exactly as given, with no encoding or line-end conversion, so each test
    // decides how the convention file is encoded. The ASSERT here leaves only this helper, not the
    // calling test.
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString ks;
    QString program;
};

// One way of storing the same convention: name becomes the test-name suffix, gbk picks GBK over
// UTF-8, and lineEnd separates the lines.
struct EncodingCase {
    const char* name;
    bool gbk;
    const char* lineEnd;
};

class WinopToolEncodingTest : public WinopToolTest,
                              public ::testing::WithParamInterface<EncodingCase> {};

// The convention has a first line "#10", an md item worth 2 and a filecont item worth 1. Every
// encoding must give the same report: 2 items, 3 of 3 points, with paths under ks written with
// forward slashes.
TEST_P(WinopToolEncodingTest, CarriesOutTheFileAndSaysWhatItDidToWhichFile)
{
    const QString text = QStringLiteral("#10%1md #\\资料\\新建 2%1filecont #\\说明.txt 你好 1%1")
                             .arg(QString::fromUtf8(GetParam().lineEnd));
    QStringEncoder gbk("GBK");
    // QStringEncoder::encode returns a proxy, so it is wrapped in QByteArray to give both branches
    // of the conditional the same type.
    writeFile("c.txt", GetParam().gbk ? QByteArray(gbk.encode(text)) : text.toUtf8());
    const ToolRun r = runTool({"apply", ks, dir.path() + "/c.txt"}, program);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(ks + QStringLiteral("/资料/新建")).isDir());
    // The written content ends in CR LF even when the convention itself used LF line ends.
    EXPECT_EQ(readAllText(ks + QStringLiteral("/说明.txt")), QStringLiteral("你好\r\n"));
    const QString expected = QStringLiteral("考生文件夹: %1\n"
                                            "\n"
                                            "第1项 md #\\资料\\新建 2\n"
                                            "  建立文件夹 %1/资料/新建\n"
                                            "  结果: 成立（2 分）\n"
                                            "\n"
                                            "第2项 filecont #\\说明.txt 你好 1\n"
                                            "  在文件 %1/说明.txt 中写入“你好”\n"
                                            "  结果: 成立（1 分）\n"
                                            "\n"
                                            "汇总: 共 2 项，执行后成立 2 项（3/3 分）。\n")
                                 .arg(ks);
    EXPECT_EQ(r.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, WinopToolEncodingTest,
                         ::testing::Values(EncodingCase{"Utf8WithLf", false, "\n"},
                                           EncodingCase{"Utf8WithCrLf", false, "\r\n"},
                                           EncodingCase{"GbkWithCrLf", true, "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With --trace, the interpreter's own trace lines come before the report. Only the first five
// non-empty lines are pinned down, and the report is checked only by its closing summary.
TEST_F(WinopToolTest, TraceOptionAlsoPrintsTheInterpretersTrace)
{
    writeFile("c.txt", "#10\nmd #\\A 2\n");
    const ToolRun r = runTool({"apply", ks, dir.path() + "/c.txt", "--trace"}, program);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{"6", "现在正在处理分解约定......", "分解完约定后,将对约定进行评分......",
                           "7--->1", "现在正在获得约定内总分......"}));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("汇总: 共 1 项，执行后成立 1 项（2/2 分）。\n")))
        << r.out.toStdString();
}

// The second item resolves to dir/OUT, beside ks, and is refused. The report names the error and
// the unmet condition. The summary counts 2 of 5 points and one error, yet the exit code stays 0,
// so item errors do not fail the run.
TEST_F(WinopToolTest, ItemsThatFailOrDoNotHoldAreNamed)
{
    // A path out of the student folder is refused, so its folder is not there afterwards.
    writeFile("c.txt", "#10\nmd #\\A 2\nmd #\\..\\OUT 3\n");
    const ToolRun r = runTool({"apply", ks, dir.path() + "/c.txt"}, program);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("第2项 md #\\..\\OUT 3\n"
                                      "  建立文件夹 %1/OUT\n"
                                      "  出错: 操作错误:路径超出考生文件夹,不予执行:#\\..\\OUT\n"
                                      "  结果: 不成立: 文件夹 ..\\OUT 没有建立\n")
                           .arg(dir.path())))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("汇总: 共 2 项，执行后成立 1 项（2/5 分），1 项执行时出错。\n")))
        << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/OUT"));
    EXPECT_FALSE(r.out.contains(QStringLiteral("正在正在"))) << r.out.toStdString();
}

// The day line moves the reference date 2004-05-10 back two days to 2004-05-08, and this is
// reported on standard error. The machine's current date must read the same before and after.
TEST_F(WinopToolTest, DayLinesMoveOnlyTheCommandsOwnClock)
{
    writeFile("d.txt", "#10\nday\\-2 1\n");
    const QDate today = QDate::currentDate();
    const ToolRun r =
        runTool({"apply", ks, dir.path() + "/d.txt", "--date", "2004-05-10"}, program);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("执行日期行之后的日期: 2004-05-08")))
        << r.err.toStdString();
    EXPECT_EQ(QDate::currentDate(), today);
}

// A call that must be rejected: each "@" in arguments is replaced by the temporary folder's path,
// and message must appear in standard error.
struct BadCallCase {
    const char* name;
    std::vector<const char*> arguments; // "@" stands for the temporary folder
    const char* message;
};

class WinopToolBadCallTest : public WinopToolTest,
                             public ::testing::WithParamInterface<BadCallCase> {};

// c.txt exists in every case, so each call fails only for the reason its case names. The student
// folder must stay empty, showing a rejected call writes nothing.
TEST_P(WinopToolBadCallTest, ExitsNonZeroWithAClearMessage)
{
    writeFile("c.txt", "#10\n");
    QStringList arguments;
    for (const char* a : GetParam().arguments)
        arguments << QString::fromUtf8(a).replace("@", dir.path());
    const ToolRun r = runTool(arguments, program);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
    EXPECT_TRUE(QDir(ks).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WinopToolBadCallTest,
    ::testing::Values(
        BadCallCase{"MissingFolder", {"apply", "@/nofolder", "@/c.txt"}, "考生文件夹不存在: "},
        BadCallCase{"MissingFile", {"apply", "@/ks", "@/none.txt"}, "无法读取评分约定文件"},
        BadCallCase{"NoArguments", {}, "用法: nvscore-winop apply"},
        BadCallCase{"UnknownVerb", {"run", "@/ks", "@/c.txt"}, "用法:"},
        BadCallCase{"BadDate", {"apply", "@/ks", "@/c.txt", "--date", "10.5.2004"}, "不是日期"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
