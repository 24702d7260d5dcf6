// nvscore grading a Windows-operation question of the sample exam through the grader program
// winping of the program folder: the score stored and the error text of a student folder in
// which all, half or none of the ten items hold.
#include "grading_sample.h"

#include "platform/file_system.h"
#include "platform/shell_link.h"

#include <QDir>
#include <functional>

namespace nv::test {
namespace {

const QString kPlain = QStringLiteral("4112999999010001");

// Ten items of one point each, every one of another kind; "#\" is the student folder.
const QString kConvention = QStringLiteral("#10\r\n"
                                           "md #\\W\\NEW 1\r\n"
                                           "rd #\\A\\B 1\r\n"
                                           "del #\\DOC1.TXT* 1\r\n"
                                           "copy #\\testen.dat* #\\W\\EN.DAT 1\r\n"
                                           "move #\\testcn.dat* #\\W\\CN.DAT 1\r\n"
                                           "ren #\\type000.log* #\\type.log 1\r\n"
                                           "attrib #\\engl000.log* +H 1\r\n"
                                           "filecont #\\W\\note.txt* done 1\r\n"
                                           "filelen #\\W\\big.dat* 1K 1\r\n"
                                           "^#\\W\\EN.lnk|x#\\W\\EN.DAT 1");

// The work of the first five items and of the last five, as the student would have done it.
void firstHalf(const QString& ks)
{
    QDir(ks).mkpath("W/NEW");
    QDir(ks + "/A").removeRecursively();
    QFile::remove(ks + "/DOC1.TXT");
    QFile::copy(ks + "/testen.dat", ks + "/W/EN.DAT");
    QFile::rename(ks + "/testcn.dat", ks + "/W/CN.DAT");
}

void secondHalf(const QString& ks)
{
    QDir(ks).mkpath("W");
    QFile::rename(ks + "/type000.log", ks + "/type.log");
    setAttributes(ks + "/engl000.log", attr::Hidden);
    QFile note(ks + "/W/note.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("done\r\n");
    QFile big(ks + "/W/big.dat");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(1024, 'x'));
    ASSERT_TRUE(writeShellLink(ks + "\\W\\EN.lnk", ks + "\\W\\EN.DAT", ks + "\\W\\"));
}

struct WorkCase {
    const char* name;
    std::function<void(const QString&)> work;
    const char* score;
    QStringList missing; // lines m_error must hold
    QStringList done;    // texts m_error must not hold
};
void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

const WorkCase kWork[] = {
    {"AllDone",
     [](const QString& ks) {
         firstHalf(ks);
         secondHalf(ks);
     },
     "10",
     {},
     {"没有"}},
    {"FirstHalfDone",
     firstHalf,
     "5",
     {"文件 type000.log 没有改名为 type.log", "文件 engl000.log 的属性不是 +H",
      "文件 W\\note.txt 没有建立", "文件 W\\big.dat 没有建立", "快捷方式 W\\EN 没有建立"},
     {"W\\NEW", "A\\B", "DOC1.TXT", "testen.dat", "testcn.dat"}},
    {"NothingDone",
     [](const QString&) {},
     "0",
     {"文件夹 W\\NEW 没有建立", "文件夹 A\\B 没有删除", "文件 DOC1.TXT 没有删除",
      "文件 testen.dat 没有复制为 W\\EN.DAT", "文件 testcn.dat 没有移动到 W\\CN.DAT"},
     {}},
};

class WindowsOperation : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WindowsOperation, GradedByWinping)
{
    const WorkCase& c = GetParam();
    SampleExam exam;
    exam.analysis(kPlain)->execute(
        "update tbl_analysispaper set m_topicans=? where i_questionno=23", {kConvention});
    c.work(exam.ks(kPlain));

    // Field 8 lists question 23 only.
    const NvscoreRun r = exam.run({exam.commandLine(kPlain, "0", "False,True,23")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();

    auto row = exam.analysis(kPlain)->openRecordset(
        "select s_getscore, m_error from tbl_analysispaper where i_questionno=23");
    EXPECT_EQ(row->text("s_getscore"), c.score);
    const QString error = row->text("m_error");
    for (const QString& line : c.missing)
        EXPECT_TRUE(error.contains(line))
            << line.toStdString() << " not in " << error.toStdString();
    for (const QString& text : c.done)
        EXPECT_FALSE(error.contains(text)) << text.toStdString() << " in " << error.toStdString();
    // The grader's result files were read and removed from the program folder.
    EXPECT_FALSE(QFile::exists(exam.root + "/bin/score.dat"));
    EXPECT_FALSE(QFile::exists(exam.root + "/bin/err.dat"));
}

INSTANTIATE_TEST_SUITE_P(Sample, WindowsOperation, ::testing::ValuesIn(kWork),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test
