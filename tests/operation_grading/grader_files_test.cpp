// The result files of a grader: which folder's "score.dat" and "err.dat" count, the code page
// they are read in, and that every file read is gone afterwards.
#include "operation_grading/grader_files.h"
#include "platform/run_error.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// One case gives the files written under program, ks and alt, and whether the alternate folder is
// passed. It also gives the expected score, error lines and the files left afterwards.
struct FilesCase {
    const char* name;
    QList<std::pair<const char*, QByteArray>> files; // "program/score.dat" -> bytes
    bool withAlternate;
    bool scoreFound;
    float score;
    QStringList errorLines;
    QStringList left; // files still there afterwards
};
void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

// Score files are searched in program, ks, then alt order, and only the one read is deleted.
// ProgramFolderFirst therefore reads " 4 " as 4 and leaves ks/score.dat. Error files follow the
// same order and match "Err.dat" regardless of case.
const FilesCase kFiles[] = {
    {"ProgramFolderFirst",
     {{"program/score.dat", " 4 \r\n"}, {"ks/score.dat", "9\r\n"}},
     false,
     true,
     4,
     {},
     {"ks/score.dat"}},
    {"StudentFolderNext",
     {{"ks/score.dat", "9\n"}, {"alt/score.dat", "2\r\n"}},
     true,
     true,
     9,
     {},
     {"alt/score.dat"}},
    {"AlternateFolderLast", {{"alt/score.dat", "2.5\r\n"}}, true, true, 2.5f, {}, {}},
    {"AlternateFolderOnlyWhenGiven",
     {{"alt/score.dat", "2\r\n"}},
     false,
     false,
     0,
     {},
     {"alt/score.dat"}},
    {"OnlyTheFirstLineCounts", {{"program/score.dat", "3\r\n8\r\n"}}, false, true, 3, {}, {}},
    {"ErrorLinesInTheCodePage",
     {{"program/score.dat", "1\r\n"}, {"program/err.dat", "\xD7\xD6\xCC\xE5 wrong\r\nsize\r\n"}},
     false,
     true,
     1,
     {"字体 wrong", "size"},
     {}},
    {"ErrorFileOfTheStudentFolder", {{"ks/Err.dat", "late\r\n"}}, false, false, 0, {"late"}, {}},
    {"ProgramFolderErrorsFirst",
     {{"program/err.dat", "a\r\n"}, {"ks/err.dat", "b\r\n"}},
     false,
     false,
     0,
     {"a"},
     {"ks/err.dat"}},
};

class ResultFiles : public ::testing::TestWithParam<FilesCase> {};

TEST_P(ResultFiles, ReadAndDeleted)
{
    const FilesCase& c = GetParam();
    QTemporaryDir dir;
    for (const char* folder : {"program", "ks", "alt"})
        QDir(dir.path()).mkdir(folder);
    for (const auto& [name, bytes] : c.files) {
        QFile f(dir.path() + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The program and ks folders are passed with backslash separators and a trailing backslash,
    // the alternate folder with none, and all must resolve to the real folders.
    const QString root = dir.path() + u'\\';

    const GraderFiles files = TakeGraderFiles(root + "program\\", root + "ks\\",
                                              c.withAlternate ? root + "alt" : QString());

    EXPECT_EQ(files.scoreFound, c.scoreFound);
    EXPECT_FLOAT_EQ(files.score, c.score);
    EXPECT_EQ(files.errorLines, c.errorLines);
    // Collects every file still in the three folders, in folder order, to compare with the
    // expected leftovers.
    QStringList left;
    for (const char* folder : {"program", "ks", "alt"})
        for (const QString& name : QDir(dir.path() + u'/' + folder).entryList(QDir::Files))
            left << QString::fromUtf8(folder) + u'/' + name;
    EXPECT_EQ(left, c.left);
}

INSTANTIATE_TEST_SUITE_P(Folders, ResultFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultFiles, EmptyScoreFileIsDeletedAndReportsReadingPastItsEnd)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("program");
    // Opening for writing creates score.dat with no bytes.
    QFile(dir.path() + "/program/score.dat").open(QIODevice::WriteOnly);
    const QString root = dir.path() + u'\\';
    try {
        TakeGraderFiles(root + "program\\", root + "ks\\", {});
        FAIL() << "no error";
    } catch (const RunError& e) {
        // An empty score file raises error 62 naming score.dat, and the file must still be
        // deleted.
        EXPECT_EQ(e.number(), 62);
        EXPECT_TRUE(e.description().contains("score.dat"));
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/program/score.dat"));
}

} // namespace
} // namespace nv::test
