// Files the student folder provides are read only when they are regular files within the bound:
// links, FIFOs and files past Grading/MaxAnswerFileBytes are refused with an error naming the file.
#include "platform/run_error.h"
#include "platform/student_file.h"
#include "support/run_error_expect.h"
#include "temp_program_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace nv {
namespace {

// What can sit at the path of the student's file.
enum class Kind {
    Regular,
    AtTheBound,
    PastTheBound,
    LinkToRegular,
    LinkToDevice,
    Fifo,
    Folder,
    Missing
};
struct StudentFileCase {
    const char* name;
    Kind kind;
    int error;          // 0: read
    const char* reason; // in the description
};
// Shows the case by its name in test output instead of as raw bytes.
void PrintTo(const StudentFileCase& c, std::ostream* os) { *os << c.name; }

// With the bound of 8 set below, "480\r\n" is 5 bytes. AtTheBound adds three spaces to reach
// exactly 8, and PastTheBound adds four to reach 9, so only the last is refused. Folder and
// Missing have an empty reason, so only the file name is checked for them.
const StudentFileCase kCases[] = {
    {"Regular", Kind::Regular, 0, ""},
    {"AtTheBound", Kind::AtTheBound, 0, ""},
    {"PastTheBound", Kind::PastTheBound, err::PathFileAccess, "超过 8 字节的上限"},
    {"LinkToRegular", Kind::LinkToRegular, err::PathFileAccess, "是符号链接"},
    {"LinkToDevice", Kind::LinkToDevice, err::PathFileAccess, "是符号链接"},
    {"Fifo", Kind::Fifo, err::PathFileAccess, "不是普通文件"},
    {"Folder", Kind::Folder, err::PathFileAccess, ""},
    {"Missing", Kind::Missing, err::FileNotFound, ""},
};

class StudentFile : public ::testing::TestWithParam<StudentFileCase> {};

TEST_P(StudentFile, ReadOrRefused)
{
    const StudentFileCase& c = GetParam();
    test::TempProgramFolder program("[Grading]\nMaxAnswerFileBytes=8\n");
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/engl000.log");
    const QString outside = dir.path() + QStringLiteral("/outside.txt");
    // A small regular file outside the path, so that following the link to it would give something
    // readable.
    test::makeFile(outside, "12");
    switch (c.kind) {
    case Kind::Regular:
        test::makeFile(path, "480\r\n");
        break;
    case Kind::AtTheBound:
        test::makeFile(path, "480\r\n   ");
        break;
    case Kind::PastTheBound:
        test::makeFile(path, "480\r\n    ");
        break;
    case Kind::LinkToRegular:
        ASSERT_TRUE(QFile::link(outside, path));
        break;
    case Kind::LinkToDevice:
        // Refused because it is a link, whatever it points at.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    case Kind::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case Kind::Missing:
        break;
    }
    if (c.error == 0) {
        // The first line comes back as "480", without its CR LF.
        EXPECT_EQ(readStudentFileLines(path).value(0), QStringLiteral("480"));
        return;
    }
    // Refusals are checked through readStudentFileBytes. expectRunError returns the error's
    // description for the checks below.
    const QString description =
        test::expectRunError([&] { readStudentFileBytes(path); }, c.error, c.name);
    EXPECT_TRUE(description.contains(QStringLiteral("engl000.log"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QString::fromUtf8(c.reason))) << description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StudentFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StudentFileBound, SettingOrItsDefault)
{
    struct Row {
        QByteArray ini;
        qint64 bytes;
    };
    // An absent, non-numeric or zero setting falls back to 4 * 1024 * 1024 = 4194304 bytes.
    const Row rows[] = {{"", 4 * 1024 * 1024},
                        {"[Grading]\nMaxAnswerFileBytes=1000\n", 1000},
                        {"[Grading]\nMaxAnswerFileBytes=lots\n", 4 * 1024 * 1024},
                        {"[Grading]\nMaxAnswerFileBytes=0\n", 4 * 1024 * 1024}};
    for (const Row& r : rows) {
        // A fresh program folder for each row, so only that row's ini is read.
        test::TempProgramFolder program(r.ini);
        EXPECT_EQ(MaxAnswerFileBytes(), r.bytes) << r.ini.constData();
    }
}

} // namespace
} // namespace nv
