// One run of the reference grader winping: its argument text, and the "score.dat" and "err.dat"
// it leaves in the code page with CR LF line ends.
#include "operation_grading/core/winping_run.h"
#include "operation_grading/grader_files.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace nv::test {
namespace {

// One run over the file system as it is, results in GBK; the exit code as the process ends.
int RunWinping(const QString& argumentText, const QString& resultFolder, const QString& desktop)
{
    // As in the check tests, the path walk and the GBK code page are built once; the run's result
    // is cast to the exit code a process would end with.
    static const core::PosixPathWalk paths;
    static const core::CodePage codePage("GBK");
    return int(core::RunWinping(argumentText.toStdU16String(), resultFolder.toStdString(),
                                desktop.toStdU16String(), {paths, codePage}));
}

// `error` true means only the presence of an error is compared; the other fields are then ignored.
struct ArgumentCase {
    const char* name;
    const char* text;
    const char* folder;
    const char* convention;
    float marks;
    const char* referenceDate;
    bool error;
};
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

// The argument text is the folder, the convention, the full marks, and optionally the reference
// date and the day, joined by grave accents. The convention may itself hold a "`" ("a`b"), and it
// still comes out whole, up to " 4". Without dates the reference date is empty; marks "x" or
// "nan", or text with no grave accent, are errors.
const ArgumentCase kArguments[] = {
    {"WithDates", "D:\\KS\\`#4\r\nmd #\\A 4`2.5`2004/5/10`2026/12/13", "D:\\KS\\",
     "#4\r\nmd #\\A 4", 2.5f, "2004/5/10", false},
    {"WithoutDates", "D:\\KS\\`#4\r\nmd #\\A 4`4", "D:\\KS\\", "#4\r\nmd #\\A 4", 4, "", false},
    {"GraveAccentInsideTheConvention",
     "D:\\KS\\`#4\r\nfilecont #\\a.txt* a`b 4`4`2004/5/10`2026/12/13", "D:\\KS\\",
     "#4\r\nfilecont #\\a.txt* a`b 4", 4, "2004/5/10", false},
    {"MarksNotANumber", "D:\\KS\\`#4\r\nmd #\\A 4`x", "D:\\KS\\", "#4\r\nmd #\\A 4", 0, "", true},
    {"MarksNan", "D:\\KS\\`#4\r\nmd #\\A 4`nan", "D:\\KS\\", "#4\r\nmd #\\A 4", 0, "", true},
    {"TooFewFields", "D:\\KS\\ #4", "", "", 0, "", true},
};

class WinpingArgumentText : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(WinpingArgumentText, SplitsIntoFields)
{
    const ArgumentCase& c = GetParam();
    const core::WinpingArguments a =
        core::ParseWinpingArguments(QString::fromUtf8(c.text).toStdU16String());
    EXPECT_EQ(!a.error.empty(), c.error) << QString::fromStdU16String(a.error).toStdString();
    if (c.error)
        return;
    EXPECT_EQ(QString::fromStdU16String(a.studentFolder), QString::fromUtf8(c.folder));
    EXPECT_EQ(QString::fromStdU16String(a.convention), QString::fromUtf8(c.convention));
    EXPECT_FLOAT_EQ(a.fullMarks, c.marks);
    EXPECT_EQ(QString::fromStdU16String(a.referenceDate), QString::fromUtf8(c.referenceDate));
}

INSTANTIATE_TEST_SUITE_P(Texts, WinpingArgumentText, ::testing::ValuesIn(kArguments),
                         [](const auto& info) { return std::string(info.param.name); });

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A missing file yields "<missing>", which differs from any expected bytes, the empty text
    // included.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(WinpingRun, WritesTheScaledScoreAndTheMissingItemsInTheCodePage)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("ks/A");
    QDir(dir.path()).mkpath("program");
    const QString ks = dir.path() + "/ks\\";
    const QString program = dir.path() + "/program";

    const int code =
        RunWinping(ks + "`#10\r\nmd #\\A 3\r\nmd #\\B 7`5`2004/5/10`2026/12/13", program, {});

    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(program + "/score.dat"), QByteArray("1.5\r\n"));
    EXPECT_EQ(bytesOf(program + "/err.dat"), encodeText(QStringLiteral("文件夹 B 没有建立\r\n")));
    // What the grading pass reads back.
    const GraderFiles files = TakeGraderFiles(program + "\\", ks, {});
    EXPECT_FLOAT_EQ(files.score, 1.5f);
    EXPECT_EQ(files.errorLines, QStringList{QStringLiteral("文件夹 B 没有建立")});
}

TEST(WinpingRun, AFolderInWhichEverythingHoldsLeavesNoErrorFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("ks/A");
    QDir(dir.path()).mkpath("program");
    const QString program = dir.path() + "/program";
    // An err.dat left over from an earlier run must be removed when every item holds.
    writeLines(program + "/err.dat", {QStringLiteral("stale")});

    // A student folder without a trailing backslash is accepted; 10 of 10 at full marks 20 writes
    // "20".
    EXPECT_EQ(RunWinping(dir.path() + "/ks`#10\r\nmd #\\A 10`20`2004/5/10`2026/12/13", program, {}),
              0);

    EXPECT_EQ(bytesOf(program + "/score.dat"), QByteArray("20\r\n"));
    EXPECT_FALSE(QFile::exists(program + "/err.dat"));
}

TEST(WinpingRun, ABadArgumentTextScoresZeroAndSaysWhy)
{
    QTemporaryDir dir;
    const int code = RunWinping(QStringLiteral("no fields"), dir.path(), {});
    // A bad argument text ends with exit code 2 but still writes a score of "0" and an err.dat
    // saying what was expected.
    EXPECT_EQ(code, 2);
    EXPECT_EQ(bytesOf(dir.path() + "/score.dat"), QByteArray("0\r\n"));
    EXPECT_TRUE(
        decodeText(bytesOf(dir.path() + "/err.dat")).startsWith(QStringLiteral("评分参数应为")));
}

// Student files that are no files: a link to /dev/zero would be read until memory ran out, a FIFO
// would block, one larger than the bound is not read. Each check fails at once.
struct UnreadableCase {
    const char* name;
    std::function<void(const QString& path)> make;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class WinpingUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(WinpingUnreadable, CheckFailsWithoutReading)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("ks");
    QDir(dir.path()).mkpath("program");
    const QString program = dir.path() + "/program";
    // A.TXT is made unreadable in the way the case names, while B.TXT holds "abc", so the copy
    // item can fail only because A.TXT cannot be read.
    GetParam().make(dir.path() + "/ks/A.TXT");
    writeLines(dir.path() + "/ks/B.TXT", {QStringLiteral("abc")});
    static const core::PosixPathWalk paths;
    static const core::CodePage codePage("GBK");
    core::WinopFiles files{paths, codePage};
    // With the bound lowered to 1024 bytes, the oversized case needs only a small file.
    files.maxFileBytes = 1024;

    const auto code = core::RunWinping(
        (dir.path() + "/ks`#10\r\nfilecont #\\A.TXT* abc 5\r\ncopy #\\A.TXT* #\\B.TXT* 5`10")
            .toStdU16String(),
        program.toStdString(), u"", files);

    // The run itself succeeds with exit code 0; both items fail, so the score is 0.
    EXPECT_EQ(int(code), 0);
    EXPECT_EQ(bytesOf(program + "/score.dat"), QByteArray("0\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinpingUnreadable,
    ::testing::Values(
        UnreadableCase{"LinkToAnEndlessDevice",
                       [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }},
        UnreadableCase{"Fifo",
                       [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0666); }},
        UnreadableCase{"LargerThanTheBound",
                       [](const QString& p) {
                           QFile f(p);
                           f.open(QIODevice::WriteOnly);
                           // 5 + 2048 = 2053 bytes, over the 1024 bound, although the first line
                           // is the "abc" the filecont item asks for.
                           f.write("abc\r\n" + QByteArray(2048, ' '));
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WinpingRun, ArgumentTextFromAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("gradarg.dat");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("D:\\考生\\`#4`4").toUtf8());
    f.close();
    // A text starting with "@" names a file whose bytes are the argument text, read only within
    // the byte bound: the same file with a bound of 4 gives nothing, and a text without "@" gives
    // nothing.
    EXPECT_EQ(core::WinpingArgumentFile("@" + file.toStdString(), 1024),
              std::optional<std::string>(QStringLiteral("D:\\考生\\`#4`4").toStdString()));
    EXPECT_EQ(core::WinpingArgumentFile("@" + file.toStdString(), 4), std::nullopt);
    EXPECT_EQ(core::WinpingArgumentFile("D:\\KS`#4`4", 1024), std::nullopt);
}

} // namespace
} // namespace nv::test
