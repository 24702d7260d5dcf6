// Reading a convention into a value: what each line asks for, where the run stops, and which
// line a strict reading names when it cannot be read.
#include "operations/core/convention.h"

#include <QString>

#include <gtest/gtest.h>

namespace nv::test {
namespace {

using namespace nv::core;

// Turns a UTF-16 problem or error text into UTF-8 so gtest can print it beside a failed
// expectation.
std::string utf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// Expected reading of one line: command and fileFlag matter only for Command lines, days only for
// Day lines, and operands holds either the command operands or, for a shortcut, its link and
// target.
struct ItemCase {
    const char* name;
    const char16_t* line;
    ConventionItemKind kind;
    int score;
    const char16_t* command;              // command lines
    std::vector<std::u16string> operands; // command lines; shortcut lines: {link, target}
    bool fileFlag;
    int days;
    bool hasProblem;
};

class ConventionItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ConventionItemTest, ReadsTheLine)
{
    const ItemCase& c = GetParam();
    const Convention conv = readConvention(u"#20\r\n" + std::u16string(c.line));
    ASSERT_EQ(conv.items.size(), 1u);
    const ConventionItem& item = conv.items[0];
    EXPECT_EQ(item.line, 1);
    EXPECT_EQ(item.kind, c.kind);
    EXPECT_EQ(item.score, c.score);
    EXPECT_EQ(item.problem.empty(), !c.hasProblem) << utf8(item.problem);
    if (c.kind == ConventionItemKind::Command) {
        EXPECT_EQ(item.command, c.command);
        EXPECT_EQ(item.operands, c.operands);
        EXPECT_EQ(item.fileFlag, c.fileFlag);
    } else if (c.kind == ConventionItemKind::Day) {
        EXPECT_EQ(item.days, c.days);
    } else if (!c.hasProblem) {
        EXPECT_EQ((std::vector<std::u16string>{item.link, item.target}), c.operands);
    }
}

using K = ConventionItemKind;
// Traced rules: a leading '*' sets fileFlag and every '*' is dropped, so "*del #\\a*.txt" gives
// "#\\a.txt"; the word is lower-cased; filecont and attrib keep everything between path and score
// as one operand, blanks included; a score of 2.5 rounds half to even to 2; an unknown word still
// yields an item with a problem, and "md 1" leaves the command empty; copy with one path keeps two
// empty operands; a desktop shortcut loses its "^\\" and ".LNK", a folder shortcut keeps the whole
// link; the target follows "|x".
INSTANTIATE_TEST_SUITE_P(
    Lines, ConventionItemTest,
    ::testing::Values(
        ItemCase{"Md", u"md #\\A\\B 2", K::Command, 2, u"md", {u"#\\A\\B"}, false, 0, false},
        ItemCase{"StarMarksAFile",
                 u"*del #\\a*.txt 1",
                 K::Command,
                 1,
                 u"del",
                 {u"#\\a.txt"},
                 true,
                 0,
                 false},
        ItemCase{"CopyTwoPaths",
                 u"*copy #\\a.txt #\\B\\b.txt 3",
                 K::Command,
                 3,
                 u"copy",
                 {u"#\\a.txt", u"#\\B\\b.txt"},
                 true,
                 0,
                 false},
        ItemCase{"WordAnyCase",
                 u"MOVE #\\S #\\T 2",
                 K::Command,
                 2,
                 u"move",
                 {u"#\\S", u"#\\T"},
                 false,
                 0,
                 false},
        ItemCase{"FilecontKeepsContentBlanks",
                 u"*filecont #\\n.txt hello world 2",
                 K::Command,
                 2,
                 u"filecont",
                 {u"#\\n.txt", u"hello world"},
                 true,
                 0,
                 false},
        ItemCase{"AttribTokens",
                 u"*attrib #\\a.txt +H -R 1",
                 K::Command,
                 1,
                 u"attrib",
                 {u"#\\a.txt", u"+H -R"},
                 true,
                 0,
                 false},
        ItemCase{"Filelen",
                 u"*filelen #\\f.dat 20K 2",
                 K::Command,
                 2,
                 u"filelen",
                 {u"#\\f.dat", u"20K"},
                 true,
                 0,
                 false},
        ItemCase{"Filetime",
                 u"*filetime #\\t.dat 2 2004-5-10 1",
                 K::Command,
                 1,
                 u"filetime",
                 {u"#\\t.dat", u"2", u"2004-5-10"},
                 true,
                 0,
                 false},
        ItemCase{"Screensafe",
                 u"screensafe ssstars 60 1",
                 K::Command,
                 1,
                 u"screensafe",
                 {u"ssstars", u"60"},
                 false,
                 0,
                 false},
        ItemCase{"ScoreRoundsHalfToEven",
                 u"md #\\A 2.5",
                 K::Command,
                 2,
                 u"md",
                 {u"#\\A"},
                 false,
                 0,
                 false},
        ItemCase{"UnknownWord", u"xyz #\\q 1", K::Command, 1, u"xyz", {}, false, 0, true},
        ItemCase{"NoWord", u"md 1", K::Command, 1, u"", {}, false, 0, true},
        ItemCase{"CopyWithOnePath",
                 u"*copy #\\a.txt 1",
                 K::Command,
                 1,
                 u"copy",
                 {u"", u""},
                 true,
                 0,
                 true},
        ItemCase{"DayEarlier", u"day\\-2 1", K::Day, 1, u"", {}, false, -2, false},
        ItemCase{"DayWithoutBackslash", u"DAY 1", K::Day, 1, u"", {}, false, 0, false},
        ItemCase{"DesktopShortcut",
                 u"^\\记事本.LNK|xC:\\W\\N.EXE 2",
                 K::DesktopShortcut,
                 2,
                 u"",
                 {u"记事本", u"C:\\W\\N.EXE"},
                 false,
                 0,
                 false},
        ItemCase{"FolderShortcut",
                 u"^#\\A\\s.lnk|x#\\b.txt 2",
                 K::FolderShortcut,
                 2,
                 u"",
                 {u"^#\\A\\s.lnk", u"#\\b.txt"},
                 false,
                 0,
                 false},
        ItemCase{
            "ShortcutWithoutBar", u"^#\\s.lnk 1", K::FolderShortcut, 1, u"", {}, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Convention, HeaderTotalAndStopLine)
{
    const Convention c = readConvention(u"\r\n#20\r\nmd #\\A 2\r\n*copy #\\a.txt #\\A\\b.txt "
                                        u"3\r\nday\\-2 1\r\nmd #\\Z 0\r\nmd #\\Y 4\r\n\r\n");
    EXPECT_EQ(c.total, 20);
    EXPECT_EQ(c.lastLine, 5);
    ASSERT_EQ(c.items.size(), 3u);
    EXPECT_EQ(c.items[2].line, 3);
    EXPECT_EQ(c.stopLine, 4);
    EXPECT_EQ(c.stopText, u"md #\\Z 0");
}

// A total of 0 yields no items even though a readable line follows.
TEST(Convention, HeaderOfZeroHasNoItems)
{
    const Convention c = readConvention(u"#0\r\nmd #\\A 2");
    EXPECT_EQ(c.total, 0);
    EXPECT_TRUE(c.items.empty());
}

// errorLine is the line the strict reading blames, 0 being the header; errorHolds is text its
// message must contain.
struct StrictCase {
    const char* name;
    const char16_t* text;
    int errorLine; // -1: readable
    const char16_t* errorHolds;
};

class StrictReadingTest : public ::testing::TestWithParam<StrictCase> {};

// A value is expected exactly when no line is blamed, so a reading never gives both a value and an
// error line.
TEST_P(StrictReadingTest, NamesTheBadLine)
{
    const StrictCase& c = GetParam();
    const ConventionParse p = parseConvention(c.text);
    EXPECT_EQ(p.errorLine, c.errorLine) << utf8(p.error);
    EXPECT_EQ(p.value.has_value(), c.errorLine < 0);
    EXPECT_NE(p.error.find(c.errorHolds), std::u16string::npos) << utf8(p.error);
}

// A score of 0 is a deliberate stop, not an error; ideographic spaces (U+3000) around the header
// number are accepted; a header too large for a number fails like one that is not a number; each
// message quotes the blamed line.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrictReadingTest,
    ::testing::Values(StrictCase{"Readable", u"#10\r\nmd #\\A 2\r\n*del #\\a.txt 1", -1, u""},
                      StrictCase{"DeliberateStop", u"#10\r\nmd #\\A 2\r\nmd #\\B 0", -1, u""},
                      StrictCase{"HeaderNotANumber", u"#abc\r\nmd #\\A 2", 0, u"#abc"},
                      StrictCase{"HeaderWideBlanks", u"#\u300010\u3000\r\nmd #\\A 2", -1, u""},
                      StrictCase{"HeaderTooLarge", u"#1e400\r\nmd #\\A 2", 0, u"#1e400"},
                      StrictCase{"UnknownWord", u"#10\r\nmd #\\A 2\r\nxyz #\\q 1", 2, u"xyz"},
                      StrictCase{"NoScore", u"#10\r\nmd #\\A", 1, u"md #\\A"},
                      StrictCase{"ShortcutWithoutBar", u"#10\r\n^#\\s.lnk 1", 1, u"^#\\s.lnk"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each "#\\" becomes the given folder, which already ends in a backslash, so no separator is
// doubled.
TEST(Convention, ExpandsTheStudentFolder)
{
    EXPECT_EQ(expandStudentFolder(u"#\\a #\\b", u"D:\\KS\\"), u"D:\\KS\\a D:\\KS\\b");
    EXPECT_TRUE(isStudentRelative(u"#\\a"));
    EXPECT_FALSE(isStudentRelative(u"C:\\a"));
}

} // namespace
} // namespace nv::test
