/*
 * Checks that nativePath turns Windows-style path texts into real paths on this system.
 * Backslashes and forward slashes both separate names, and drive letters go through the drive
 * table in the program's ini file. Each name is matched against the folder's entries in any letter
 * case. The fixture builds a small tree in a temporary folder and maps drive C to it, so each
 * expected result is written relative to that folder.
 */
#include "platform/paths.h"
#include "temp_program_folder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nv;
using nv::test::makeFile;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tree.path();
        makeFile(root + "/a/b.txt");
        // Both x and X exist so that the lookups can show an exact-case name winning over one that
        // differs only in case.
        QDir().mkpath(root + "/x");
        QDir().mkpath(root + "/X");
        makeFile(root + "/Mixed/Case.Txt");
        // Drive C is mapped to the tree's root, so "C:\A\B.TXT" resolves to root + "/a/b.txt".
        // QFile::encodeName writes the root as local bytes into the ini text.
        program.writeIni("[Drives]\nC=" + QFile::encodeName(root) + "\n");
    }
    QTemporaryDir tree;
    QString root;
    test::TempProgramFolder program;
};

struct PathCase {
    const char* name;
    const char* text;     // "<tmp>" stands for the test folder
    const char* expected; // relative to the test folder
};

TEST_F(PathsTest, ResolvesPathTexts)
{
    const PathCase cases[] = {
        {"backslashes, other letter case", "<tmp>\\A\\B.TXT", "a/b.txt"},
        {"forward slashes", "<tmp>/A/b.txt", "a/b.txt"},
        {"mixed separators", "<tmp>/A\\B.txt", "a/b.txt"},
        {"drive letter through the drive table", "C:\\A\\B.TXT", "a/b.txt"},
        {"lower-case drive letter", "c:\\a\\b.txt", "a/b.txt"},
        {"drive root", "C:\\", ""},
        {"missing entries keep their case", "<tmp>\\A\\New\\File.TXT", "a/New/File.TXT"},
        {"exact match preferred (lower)", "<tmp>\\x", "x"},
        {"exact match preferred (upper)", "<tmp>\\X", "X"},
        {"mixed-case names found from any case", "C:\\MIXED\\case.TXT", "Mixed/Case.Txt"},
        {"trailing separator dropped", "<tmp>\\A\\", "a"},
        {"repeated separators", "<tmp>\\\\A\\\\\\B.TXT", "a/b.txt"},
        {"dot and dot-dot", "<tmp>\\A\\.\\..\\a\\B.TXT", "a/b.txt"},
        {"dot-dot after a missing folder", "<tmp>\\Missing\\..\\A\\B.TXT", "a/b.txt"},
    };
    for (const PathCase& c : cases) {
        const QString text = QString::fromUtf8(c.text).replace(QStringLiteral("<tmp>"), root);
        const QString expected =
            QString::fromUtf8(c.expected).isEmpty() ? root : root + "/" + c.expected;
        EXPECT_EQ(nativePath(text), expected) << c.name;
    }
}

TEST_F(PathsTest, UnmappedDriveIsTheRoot)
{
    // D has no entry in the drive table, so its root is the system root. A text that starts with
    // one backslash and no drive also starts there.
    EXPECT_EQ(nativePath("D:\\"), "/");
    EXPECT_EQ(nativePath("D:\\etc"), "/etc");
    EXPECT_EQ(nativePath("\\etc"), "/etc");
}

TEST_F(PathsTest, RelativeTextsResolveAgainstTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    const QString resolved = nativePath("A\\B.TXT");
    // The current folder is put back right after the one call that needs it, before any check
    // runs.
    QDir::setCurrent(before);
    EXPECT_EQ(resolved, root + "/a/b.txt");
}

TEST_F(PathsTest, OddTexts)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    const PathCase cases[] = {
        {"empty text is the current folder", "", ""},
        {"only separators", "\\\\\\/", "<root>"},
        {"drive letter alone", "C:", ""},
        {"drive letter without separator", "C:a\\B.TXT", "a/b.txt"},
        {"digit before a colon is no drive", "1:\\x", "1:/x"},
        {"two letters before a colon are no drive", "AB:\\x", "AB:/x"},
        {"dot-dot above the root stays at the root", "\\..\\..\\etc", "<root>etc"},
        {"blanks belong to names", "<tmp>\\a\\ b.txt ", "a/ b.txt "},
    };
    for (const PathCase& c : cases) {
        const QString text = QString::fromUtf8(c.text).replace(QStringLiteral("<tmp>"), root);
        QString expected = QString::fromUtf8(c.expected);
        // "<root>" marks a result that starts at the system root. mid(6) drops the six-character
        // marker, so "<root>etc" becomes "/etc" and "<root>" alone becomes "/".
        if (expected.startsWith("<root>"))
            expected = "/" + expected.mid(6);
        else
            expected = expected.isEmpty() ? root : root + "/" + expected;
        EXPECT_EQ(nativePath(text), expected) << c.name;
    }
    QDir::setCurrent(before);
}

TEST_F(PathsTest, EntriesCreatedLaterAreFound)
{
    // No listing scope is open here, so each call reads the folder again. Before mkpath the
    // missing name keeps its own case; afterwards it takes the case found on disk; after removal
    // it falls back again.
    EXPECT_EQ(nativePath(root + "\\Later"), root + "/Later");
    QDir().mkpath(root + "/later");
    EXPECT_EQ(nativePath(root + "\\Later"), root + "/later");
    QDir(root + "/later").removeRecursively();
    EXPECT_EQ(nativePath(root + "\\Later"), root + "/Later");
}

TEST_F(PathsTest, ProgramFolderComesFromTheEnvironment)
{
    EXPECT_EQ(programFolder(), program.path());
}

} // namespace
