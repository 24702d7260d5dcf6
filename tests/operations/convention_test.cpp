// Reading a convention into a value: what each line asks for, where the run stops, and which
// line a strict reading names when it cannot be read.
#include "operations/convention.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

struct ItemCase {
    const char* name;
    const char* line;
    ConventionItemKind kind;
    int score;
    const char* command;  // command lines
    QStringList operands; // command lines; shortcut lines: {link, target}
    bool fileFlag;
    int days;
    bool hasProblem;
};

class ConventionItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ConventionItemTest, ReadsTheLine)
{
    const ItemCase& c = GetParam();
    const Convention conv = readConvention(QStringLiteral("#20\r\n") + QString::fromUtf8(c.line));
    ASSERT_EQ(conv.items.size(), 1);
    const ConventionItem& item = conv.items[0];
    EXPECT_EQ(item.line, 1);
    EXPECT_EQ(item.kind, c.kind);
    EXPECT_EQ(item.score, c.score);
    EXPECT_EQ(item.problem.isEmpty(), !c.hasProblem) << item.problem.toStdString();
    if (c.kind == ConventionItemKind::Command) {
        EXPECT_EQ(item.command, QString::fromUtf8(c.command));
        EXPECT_EQ(item.operands, c.operands);
        EXPECT_EQ(item.fileFlag, c.fileFlag);
    } else if (c.kind == ConventionItemKind::Day) {
        EXPECT_EQ(item.days, c.days);
    } else if (!c.hasProblem) {
        EXPECT_EQ((QStringList{item.link, item.target}), c.operands);
    }
}

using K = ConventionItemKind;
INSTANTIATE_TEST_SUITE_P(
    Lines, ConventionItemTest,
    ::testing::Values(
        ItemCase{"Md", "md #\\A\\B 2", K::Command, 2, "md", {"#\\A\\B"}, false, 0, false},
        ItemCase{"StarMarksAFile",
                 "*del #\\a*.txt 1",
                 K::Command,
                 1,
                 "del",
                 {"#\\a.txt"},
                 true,
                 0,
                 false},
        ItemCase{"CopyTwoPaths",
                 "*copy #\\a.txt #\\B\\b.txt 3",
                 K::Command,
                 3,
                 "copy",
                 {"#\\a.txt", "#\\B\\b.txt"},
                 true,
                 0,
                 false},
        ItemCase{"WordAnyCase",
                 "MOVE #\\S #\\T 2",
                 K::Command,
                 2,
                 "move",
                 {"#\\S", "#\\T"},
                 false,
                 0,
                 false},
        ItemCase{"FilecontKeepsContentBlanks",
                 "*filecont #\\n.txt hello world 2",
                 K::Command,
                 2,
                 "filecont",
                 {"#\\n.txt", "hello world"},
                 true,
                 0,
                 false},
        ItemCase{"AttribTokens",
                 "*attrib #\\a.txt +H -R 1",
                 K::Command,
                 1,
                 "attrib",
                 {"#\\a.txt", "+H -R"},
                 true,
                 0,
                 false},
        ItemCase{"Filelen",
                 "*filelen #\\f.dat 20K 2",
                 K::Command,
                 2,
                 "filelen",
                 {"#\\f.dat", "20K"},
                 true,
                 0,
                 false},
        ItemCase{"Filetime",
                 "*filetime #\\t.dat 2 2004-5-10 1",
                 K::Command,
                 1,
                 "filetime",
                 {"#\\t.dat", "2", "2004-5-10"},
                 true,
                 0,
                 false},
        ItemCase{"Screensafe",
                 "screensafe ssstars 60 1",
                 K::Command,
                 1,
                 "screensafe",
                 {"ssstars", "60"},
                 false,
                 0,
                 false},
        ItemCase{
            "ScoreRoundsHalfToEven", "md #\\A 2.5", K::Command, 2, "md", {"#\\A"}, false, 0, false},
        ItemCase{"UnknownWord", "xyz #\\q 1", K::Command, 1, "xyz", {}, false, 0, true},
        ItemCase{"NoWord", "md 1", K::Command, 1, "", {}, false, 0, true},
        ItemCase{
            "CopyWithOnePath", "*copy #\\a.txt 1", K::Command, 1, "copy", {"", ""}, true, 0, true},
        ItemCase{"DayEarlier", "day\\-2 1", K::Day, 1, "", {}, false, -2, false},
        ItemCase{"DayWithoutBackslash", "DAY 1", K::Day, 1, "", {}, false, 0, false},
        ItemCase{"DesktopShortcut",
                 "^\\记事本.LNK|xC:\\W\\N.EXE 2",
                 K::DesktopShortcut,
                 2,
                 "",
                 {"记事本", "C:\\W\\N.EXE"},
                 false,
                 0,
                 false},
        ItemCase{"FolderShortcut",
                 "^#\\A\\s.lnk|x#\\b.txt 2",
                 K::FolderShortcut,
                 2,
                 "",
                 {"^#\\A\\s.lnk", "#\\b.txt"},
                 false,
                 0,
                 false},
        ItemCase{
            "ShortcutWithoutBar", "^#\\s.lnk 1", K::FolderShortcut, 1, "", {}, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Convention, HeaderTotalAndStopLine)
{
    const Convention c =
        readConvention(QStringLiteral("\r\n#20\r\nmd #\\A 2\r\n*copy #\\a.txt #\\A\\b.txt "
                                      "3\r\nday\\-2 1\r\nmd #\\Z 0\r\nmd #\\Y 4\r\n\r\n"));
    EXPECT_EQ(c.total, 20);
    EXPECT_EQ(c.lastLine, 5);
    ASSERT_EQ(c.items.size(), 3);
    EXPECT_EQ(c.items[2].line, 3);
    EXPECT_EQ(c.stopLine, 4);
    EXPECT_EQ(c.stopText, QStringLiteral("md #\\Z 0"));
}

TEST(Convention, HeaderOfZeroHasNoItems)
{
    const Convention c = readConvention(QStringLiteral("#0\r\nmd #\\A 2"));
    EXPECT_EQ(c.total, 0);
    EXPECT_TRUE(c.items.isEmpty());
}

struct StrictCase {
    const char* name;
    const char* text;
    int errorLine; // -1: readable
    const char* errorHolds;
};

class StrictReadingTest : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictReadingTest, NamesTheBadLine)
{
    const StrictCase& c = GetParam();
    const ConventionParse p = parseConvention(QString::fromUtf8(c.text));
    EXPECT_EQ(p.errorLine, c.errorLine) << p.error.toStdString();
    EXPECT_EQ(p.value.has_value(), c.errorLine < 0);
    EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.errorHolds))) << p.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrictReadingTest,
    ::testing::Values(StrictCase{"Readable", "#10\r\nmd #\\A 2\r\n*del #\\a.txt 1", -1, ""},
                      StrictCase{"DeliberateStop", "#10\r\nmd #\\A 2\r\nmd #\\B 0", -1, ""},
                      StrictCase{"HeaderNotANumber", "#abc\r\nmd #\\A 2", 0, "#abc"},
                      StrictCase{"UnknownWord", "#10\r\nmd #\\A 2\r\nxyz #\\q 1", 2, "xyz"},
                      StrictCase{"NoScore", "#10\r\nmd #\\A", 1, "md #\\A"},
                      StrictCase{"ShortcutWithoutBar", "#10\r\n^#\\s.lnk 1", 1, "^#\\s.lnk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Convention, ExpandsTheStudentFolder)
{
    EXPECT_EQ(expandStudentFolder(QStringLiteral("#\\a #\\b"), QStringLiteral("D:\\KS\\")),
              QStringLiteral("D:\\KS\\a D:\\KS\\b"));
    EXPECT_TRUE(isStudentRelative(QStringLiteral("#\\a")));
    EXPECT_FALSE(isStudentRelative(QStringLiteral("C:\\a")));
}

} // namespace
} // namespace nv::test
