// The helpers a convention is cut with, on UTF-16 code units: positions as QString counts them,
// the last blank, pairs, pieces, replacing and lower case.
#include "operations/core/text_u16.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

using namespace nv::core;
using Pieces = std::vector<std::u16string>;

// One replaceAll call with its arguments and the expected result.
struct ReplaceCase {
    const char* name;
    const char16_t* text;
    const char16_t* find;
    const char16_t* replacement;
    bool caseInsensitive;
    const char16_t* expected;
};

class CoreReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(CoreReplaceAllTest, Replaces)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(replaceAll(c.text, c.find, c.replacement, c.caseInsensitive), c.expected);
}

// "aa" with a→aa gives "aaaa", so inserted text is not scanned again. "^p" stands for CRLF on
// either side. The Kelvin sign lowercases to k, so it matches ".lnk" when case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreReplaceAllTest,
    ::testing::Values(
        ReplaceCase{"Every", u"#\\a #\\b", u"#\\", u"D:\\KS\\", false, u"D:\\KS\\a D:\\KS\\b"},
        ReplaceCase{"ReplacementHoldsTheFind", u"aa", u"a", u"aa", false, u"aaaa"},
        ReplaceCase{"EmptyFindLeavesText", u"abc", u"", u"x", false, u"abc"},
        ReplaceCase{"LineMarkAsFind", u"a\r\nb", u"^p", u"|", false, u"a|b"},
        ReplaceCase{"LineMarkAsReplacement", u"a|b", u"|", u"^p", false, u"a\r\nb"},
        ReplaceCase{"IgnoringCase", u"x.LNK.lnk", u".lnk", u"", true, u"x"},
        ReplaceCase{"KelvinSignIsAK", u"记事本.ln\u212A", u".lnk", u"", true, u"记事本"},
        ReplaceCase{"CaseKept", u"x.LNK", u".lnk", u"", false, u"x.LNK"},
        ReplaceCase{"RemoveStars", u"*del #\\a*.txt", u"*", u"", false, u"del #\\a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A blank at 0-based index 6 of "md #\A 2" reads as 7. The last "aa" in "aaa" starts at index 1
// and reads as 2.
TEST(CoreText, InStrLast)
{
    EXPECT_EQ(inStrLast(u" ", u"md #\\A 2"), 7);
    EXPECT_EQ(inStrLast(u" ", u"nothing"), 0);
    EXPECT_EQ(inStrLast(u"ab", u"xyz"), -1);
    EXPECT_EQ(inStrLast(u"aa", u"aaa"), 2);
}

// CR/LF runs are stripped at both ends, along with a blank-only line among them. Blanks around
// text on a single line stay.
TEST(CoreText, TrimCrLf)
{
    EXPECT_EQ(trimCrLf(u"\r\n\r\n#10\r\nmd a 1\r\n \r\n"), u"#10\r\nmd a 1");
    EXPECT_EQ(trimCrLf(u"  x  "), u"  x  ");
    EXPECT_EQ(trimCrLf(u"\r\n"), u"");
}

// The text is cut at the first blank, and blanks leading the second piece are dropped. A string
// with no blank, or one that starts with a blank, gives two empty pieces.
TEST(CoreText, SplitPair)
{
    EXPECT_EQ(splitPair(u"a.txt  b c"), (Pieces{u"a.txt", u"b c"}));
    EXPECT_EQ(splitPair(u"single"), (Pieces{u"", u""}));
    EXPECT_EQ(splitPair(u" leading"), (Pieces{u"", u""}));
    EXPECT_EQ(splitPair(u"a "), (Pieces{u"a", u""}));
}

// The result always begins with an empty piece. Two blanks in a row give an empty piece between
// them, and empty text gives two empty pieces.
TEST(CoreText, SplitBy)
{
    EXPECT_EQ(splitBy(u"f.txt 20K", u" "), (Pieces{u"", u"f.txt", u"20K"}));
    EXPECT_EQ(splitBy(u"a  b", u" "), (Pieces{u"", u"a", u"", u"b"}));
    EXPECT_EQ(splitBy(u"", u" "), (Pieces{u"", u""}));
}

// These follow QString: a start past the end gives an empty string, and (-1, 2) covers positions
// -1 and 0, leaving "a". A count past the end is clipped.
TEST(CoreText, MidAndLeftCountAsQStringDoes)
{
    EXPECT_EQ(midOf(u"abc", 1), u"bc");
    EXPECT_EQ(midOf(u"abc", 5), u"");
    EXPECT_EQ(midOf(u"abc", -1), u"abc");
    EXPECT_EQ(midOf(u"abc", -1, 2), u"a");
    EXPECT_EQ(midOf(u"abc", 1, 9), u"bc");
    EXPECT_EQ(leftOf(u"abc", -1), u"abc");
    EXPECT_EQ(leftOf(u"abc", 2), u"ab");
}

// Σ becomes σ, not final ς. İ lowercases to two code units, so the result can be longer than the
// input.
TEST(CoreText, LowerCase)
{
    EXPECT_EQ(toLower(u"MOVE ÄΣЖＡ\u212A 记"), u"move äσжａk 记");
    EXPECT_EQ(toLower(u"\u0130X"), u"i\u0307x");
}

} // namespace
} // namespace nv::test
