// The Qt text helpers of the Windows-operation component: replacing, trimming CR LF, path parts.
#include "operations/base.h"
#include "operations/base_strings.h"

#include <QDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// One row of the replace table: the text, what to find, its replacement, whether letter case is
// ignored, and the exact result; name becomes the generated test name.
struct ReplaceCase {
    const char* name;
    const char* text;
    const char* find;
    const char* replacement;
    bool caseInsensitive;
    const char* expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, Replaces)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                         QString::fromUtf8(c.replacement), c.caseInsensitive),
              QString::fromUtf8(c.expected));
}

// Traced results: "aa" with "a" replaced by "aa" gives "aaaa", so inserted text is not searched
// again; an empty find returns the text as it was; "^p" stands for CR LF whether it is the find or
// the replacement; a case-sensitive ".lnk" leaves ".LNK" in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(ReplaceCase{"Every", "#\\a #\\b", "#\\", "D:\\KS\\", false,
                                  "D:\\KS\\a D:\\KS\\b"},
                      ReplaceCase{"ReplacementHoldsTheFind", "aa", "a", "aa", false, "aaaa"},
                      ReplaceCase{"EmptyFindLeavesText", "abc", "", "x", false, "abc"},
                      ReplaceCase{"LineMarkAsFind", "a\r\nb", "^p", "|", false, "a|b"},
                      ReplaceCase{"LineMarkAsReplacement", "a|b", "|", "^p", false, "a\r\nb"},
                      ReplaceCase{"IgnoringCase", "x.LNK.lnk", ".lnk", "", true, "x"},
                      ReplaceCase{"CaseKept", "x.LNK", ".lnk", "", false, "x.LNK"},
                      ReplaceCase{"RemoveStars", "*del #\\a*.txt", "*", "", false, "del #\\a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the ends are trimmed: leading CR LF pairs go, and so does the trailing space-only line,
// while the inner CR LF and the spaces around real text stay; a text of nothing but CR LF becomes
// an empty QString.
TEST(BaseStrings, TrimCrLf)
{
    EXPECT_EQ(TrimCrLf("\r\n\r\n#10\r\nmd a 1\r\n \r\n"), QStringLiteral("#10\r\nmd a 1"));
    EXPECT_EQ(TrimCrLf("  x  "), QStringLiteral("  x  "));
    EXPECT_EQ(TrimCrLf("\r\n"), QString());
}

// folder is what Base::GetPathName returns; a bare name with no separator resolves to
// QDir::currentPath().
struct PathCase {
    const char* path;
    const char* parent;
    const char* name;
    const char* folder; // GetPathName; nullptr: the current folder
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsAtTheLastSeparator)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(GetParentPath(c.path), QString::fromUtf8(c.parent));
    EXPECT_EQ(GetFileName(c.path), QString::fromUtf8(c.name));
    EXPECT_EQ(Base().GetPathName(c.path),
              c.folder ? QString::fromUtf8(c.folder) : QDir::currentPath());
}

// Both '\\' and '/' count as separators and the last one wins, so the mixed path splits before
// "f"; the root "C:\\" gives parent "C:" and an empty name; with a doubled backslash GetParentPath
// keeps one trailing separator while GetPathName drops it.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathCase{"C:\\a\\b.txt", "C:\\a", "b.txt", "C:\\a"},
                      PathCase{"C:\\b.txt", "C:", "b.txt", "C:"}, PathCase{"C:\\", "C:", "", "C:"},
                      PathCase{"C:/a/b.txt", "C:/a", "b.txt", "C:/a"},
                      PathCase{"/home/u/ks\\A\\f", "/home/u/ks\\A", "f", "/home/u/ks\\A"},
                      PathCase{"C:\\a\\\\b", "C:\\a\\", "b", "C:\\a"},
                      PathCase{"name.txt", "", "name.txt", nullptr}));

} // namespace
} // namespace nv::test
