// Malformed convention lines: each does what the rules say for it (ends the run quietly, or does
// nothing) and touches nothing outside the paths it names, in particular not the current folder.
#include "winop_fixture.h"

namespace nv::test {
namespace {

// One malformed line per case. before lists files written into the student folder before the run.
struct MalformedCase {
    const char* name;
    const char* line;
    bool runGoesOn; // whether the line "md #\After 1" after it is still carried out
    std::vector<const char*> before;
};

class MalformedLineTest : public WinopTest, public ::testing::WithParamInterface<MalformedCase> {};

// The current folder is switched to an empty temporary folder, so any path a malformed line
// resolves relative to the process lands there and is caught by the emptiness check.
TEST_P(MalformedLineTest, LeavesEverythingElseAlone)
{
    for (const char* f : GetParam().before)
        write(f, "x");
    const QStringList beforeTree = tree();
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current.path());
    // The trailing "md #\After 1" shows whether the run went on past the malformed line.
    run({"#10", QString::fromUtf8(GetParam().line), "md #\\After 1"});
    // The current folder is restored before any expectation, so a failure cannot leave later tests
    // running in the temporary folder.
    QDir::setCurrent(previous);

    EXPECT_TRUE(QDir(current.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    // tree() must be unchanged apart from "After". The list is sorted again because "After" was
    // appended at the end.
    QStringList expected = beforeTree;
    if (GetParam().runGoesOn)
        expected << "After";
    expected.sort();
    EXPECT_EQ(tree(), expected);
}

// Only a missing score, a score that is not a number, or no blank at all ends the run. In
// SourceWithBlanksCopy a file named "my" exists, so splitting at the blank could find a source,
// yet nothing is copied.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLineTest,
    ::testing::Values(
        MalformedCase{"NoScoreEndsTheRun", "md #\\A", false, {}},
        MalformedCase{"ScoreNotANumberEndsTheRun", "md #\\A two", false, {}},
        MalformedCase{"NoBlankAtAllEndsTheRun", "md#\\A", false, {}},
        MalformedCase{"HugeScoreCounts", "xyz #\\A 99999999", true, {}},
        MalformedCase{"UnknownCommand", "format #\\ 1", true, {"f.txt"}},
        MalformedCase{"EmptyCommandWord", "md 1", true, {}},
        MalformedCase{"FolderThroughAFile", "md #\\f.txt\\sub 1", true, {"f.txt"}},
        MalformedCase{"TooManyLevels",
                      "md "
                      "#\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14\\15\\16\\17\\18\\19\\20\\21"
                      "\\22\\23\\24\\25\\26\\27\\28\\29\\30\\31\\32\\33 1",
                      true,
                      {}},
        MalformedCase{"RelativeFolder", "md A\\B 1", true, {}},
        MalformedCase{"RelativeFileContent", "filecont notes.txt hello 1", true, {}},
        MalformedCase{"SourceWithBlanksCopy", "*copy #\\my file.txt #\\b.txt 1", true, {"my"}},
        MalformedCase{"SourceWithBlanksMove", "*move #\\my file.txt #\\b.txt 1", true, {}},
        MalformedCase{"SourceWithBlanksRen", "*ren #\\my file.txt #\\b.txt 1", true, {}},
        MalformedCase{"TwoPathCommandWithOnePath", "*copy #\\a.txt 1", true, {"a.txt"}},
        MalformedCase{"FiletimeUnreadableDate", "filetime #\\t.dat 2 yesterday 1", true, {"t.dat"}},
        MalformedCase{"DayWithText", "day\\soon 1", true, {}},
        MalformedCase{"ShortcutWithoutBar", "^#\\s.lnk 1", true, {}},
        MalformedCase{"AttribWithoutPath", "attrib 1", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both runs use the same student folder, and neither a non-numeric nor an empty header creates A.
TEST_F(WinopTest, MalformedHeaderCarriesOutNothing)
{
    run({"#abc", "md #\\A 2"});
    run({"", "md #\\A 2"});
    EXPECT_TRUE(tree().isEmpty());
}

// Even with no lines, the five opening lines are written. The number after "7--->" counts the item
// lines: 0 here, 1 in EmptyLinesAroundTheConventionAreIgnored, and 6 in the whole-convention
// trace.
TEST_F(WinopTest, EmptyConventionWritesOnlyTheOpeningLines)
{
    run({});
    EXPECT_EQ(trace(),
              (QStringList{"6", "现在正在处理分解约定......", "分解完约定后,将对约定进行评分......",
                           "7--->0", "现在正在获得约定内总分......"}));
}

} // namespace
} // namespace nv::test
