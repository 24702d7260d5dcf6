// Splitting, replacing and trimming of command lines and convention texts, and folders derived
// from path texts. Lists show entries 1..n joined by "|" (entry 0 is checked to stay empty).
#include "platform/run_error.h"
#include "run/text_helpers.h"
#include "support/run_error_expect.h"

#include <QDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// If entry 0 is missing, this records a failure and returns a marker text. The caller's comparison
// then fails too, instead of indexing into an empty list.
QString entries(const QStringList& list)
{
    EXPECT_FALSE(list.isEmpty());
    // list[0] on an empty QStringList is not allowed, so the check must come before it.
    if (list.isEmpty())
        return QStringLiteral("<no entry 0>");
    EXPECT_TRUE(list[0].isEmpty());
    return list.mid(1).join(u'|');
}

QString u(const char* s) { return QString::fromUtf8(s); }

struct SplitCase {
    const char* name;
    const char* text;
    const char* delimiter;
    int count;          // entries 1..n
    const char* joined; // entries joined by "|"
};

class SplitFieldsTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTable, Splits)
{
    const SplitCase& c = GetParam();
    const QStringList list = SplitFields(u(c.text), u(c.delimiter));
    // Entry 0 is not counted: "a,b," gives a list of size 4, so its count is 3.
    EXPECT_EQ(list.size() - 1, c.count);
    EXPECT_EQ(entries(list), u(c.joined));
}

// Blanks around entries are trimmed but tabs are not. With "#E", splitting resumes one character
// past the delimiter's start, so "a#Eb#Ec" gives a, Eb, Ec. Empty text still yields one empty
// entry.
INSTANTIATE_TEST_SUITE_P(
    SplitFields, SplitFieldsTable,
    testing::Values(SplitCase{"three_commas_four_entries", "1, C:\\ks ,d:\\pf,  4112", ",", 4,
                              "1|C:\\ks|d:\\pf|4112"},
                    SplitCase{"empty_text_one_empty_entry", "", ",", 1, ""},
                    SplitCase{"trailing_delimiter_last_empty", "a,b,", ",", 3, "a|b|"},
                    SplitCase{"tabs_are_not_trimmed", "\ta ,b", ",", 2, "\ta|b"},
                    SplitCase{"two_char_delimiter_heads_next", "a#Eb#Ec", "#E", 3, "a|Eb|Ec"},
                    SplitCase{"pipe_list", "3|5|12", "|", 3, "3|5|12"},
                    SplitCase{"thirty_two_fields",
                              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,"
                              "26,27,28,29,30,31,32",
                              ",", 32,
                              "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|"
                              "26|27|28|29|30|31|32"}),
    [](const auto& info) { return std::string(info.param.name); });

// 33 fields, one more than the table's last case accepts, must end in the run error that the test
// name calls a subscript error.
TEST(SplitFields, ThirtyThirdEntryIsSubscriptError)
{
    QStringList parts;
    for (int i = 1; i <= 33; ++i)
        parts << QString::number(i);
    test::expectRunError([&] { SplitFields(parts.join(u','), QStringLiteral(",")); }, 9,
                         "33 fields accepted");
}

struct PathCase {
    const char* name;
    const char* path;
    const char* expected;
};

class ParentFolderTable : public testing::TestWithParam<PathCase> {};

TEST_P(ParentFolderTable, Derives)
{
    EXPECT_EQ(ParentFolder(u(GetParam().path)), u(GetParam().expected));
}

// A trailing backslash is dropped before the last part is cut off, so "C:\ks\bin\" gives
// "C:\ks\bin". Forward slashes come back as backslashes: "/opt/nv/bin" gives "\opt\nv". "/opt"
// gives the empty text before its only separator.
INSTANTIATE_TEST_SUITE_P(ParentFolder, ParentFolderTable,
                         testing::Values(PathCase{"two_levels_below_root", "C:\\ks\\bin", "C:\\ks"},
                                         PathCase{"directly_under_root", "C:\\ks", "C:"},
                                         PathCase{"trailing_backslash", "C:\\ks\\bin\\",
                                                  "C:\\ks\\bin"},
                                         PathCase{"drive_root", "C:\\", "C:"},
                                         PathCase{"single_name_with_backslash", "ks\\", "ks"},
                                         PathCase{"forward_slashes", "/opt/nv/bin", "\\opt\\nv"},
                                         PathCase{"linux_top_folder", "/opt", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no backslash at all, the process's current directory is returned.
TEST(ParentFolder, NameWithoutBackslashGivesCurrentFolder)
{
    EXPECT_EQ(ParentFolder(QStringLiteral("name")), QDir::currentPath());
}

// Unlike SplitFields, this splitting resumes after the whole delimiter and trims blanks, so "a#Eb
// #E c" gives a, b, c. It has no 32-entry limit: 40 fields give 41 entries, counting entry 0.
TEST(SplitText, DelimiterOfAnyLengthResumesAfterIt)
{
    EXPECT_EQ(entries(SplitText(u("a#Eb #E c"), u("#E"))), u("a|b|c"));
    EXPECT_EQ(entries(SplitText(u("x"), u("||"))), u("x"));
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QString::number(i);
    EXPECT_EQ(SplitText(many.join(u','), u(",")).size(), 41);
}

struct LinesCase {
    const char* name;
    const char* text;
    const char* joined;
    int count;
};

class SplitLinesTable : public testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTable, Splits)
{
    const QStringList list = SplitLines(u(GetParam().text));
    EXPECT_EQ(list.size() - 1, GetParam().count);
    EXPECT_EQ(entries(list), u(GetParam().joined));
}

// Only CRLF ends a line. Text after the last CRLF is dropped, so "abc" gives no entry. A bare LF
// stays inside an entry, and blanks are trimmed from entries.
INSTANTIATE_TEST_SUITE_P(
    SplitLines, SplitLinesTable,
    testing::Values(LinesCase{"two_lines_no_final_break_one_entry", "a\r\nb", "a", 1},
                    LinesCase{"two_lines_final_break", " a \r\nb\r\n", "a|b", 2},
                    LinesCase{"bare_lf_is_not_a_break", "a\nb\r\n", "a\nb", 1},
                    LinesCase{"no_break_no_entry", "abc", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// 32 lines are accepted; the 33rd raises RunError.
TEST(SplitLines, ThirtyThirdLineIsSubscriptError)
{
    EXPECT_NO_THROW(SplitLines(QString("x\r\n").repeated(32)));
    EXPECT_THROW(SplitLines(QString("x\r\n").repeated(33)), RunError);
}

struct ReplaceCase {
    const char* name;
    const char* text;
    const char* find;
    const char* replacement;
    int mode;
    const char* expected;
};

class ReplaceTable : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTable, Replaces)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceText(u(c.text), u(c.find), u(c.replacement), c.mode), u(c.expected));
}

// The replacement is not scanned again: in "aa", each "a" becomes "aa" once, giving "aaaa". "^p"
// means CRLF when it is the whole find or replacement. Since a find of "^p" searches for CRLF, the
// literal "^p" inside "a^pb" is not matched. An empty find returns the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    ReplaceText, ReplaceTable,
    testing::Values(ReplaceCase{"every_occurrence", "a-b-c", "-", "+", 0, "a+b+c"},
                    ReplaceCase{"replacement_contains_find", "aa", "a", "aa", 0, "aaaa"},
                    ReplaceCase{"case_sensitive_default", "Ab ab", "ab", "x", 0, "Ab x"},
                    ReplaceCase{"mode_one_ignores_case", "Ab ab", "ab", "x", 1, "x x"},
                    ReplaceCase{"caret_p_find_is_crlf", "a\r\nb", "^p", " ", 0, "a b"},
                    ReplaceCase{"caret_p_replacement_is_crlf", "a#b", "#", "^p", 0, "a\r\nb"},
                    ReplaceCase{"caret_p_inside_text_is_literal", "a^pb", "^p", "-", 0, "a^pb"},
                    ReplaceCase{"empty_find_changes_nothing", "abc", "", "x", 0, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
    const char* name;
    const char* text;
    bool marks;
    const char* expected;
};

class TrimTable : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTable, Trims)
{
    EXPECT_EQ(TrimConvention(u(GetParam().text), GetParam().marks), u(GetParam().expected));
}

// Blanks, CR and LF go from both ends first. With marks set, "#E" in any case is then removed from
// both ends, and blanks are not trimmed again, so "abc #E" keeps its blank. Tabs are never
// trimmed.
INSTANTIATE_TEST_SUITE_P(
    TrimConvention, TrimTable,
    testing::Values(TrimCase{"blanks_and_breaks", " \r\n abc \r\n", false, "abc"},
                    TrimCase{"marks_kept_without_flag", "abc#E", false, "abc#E"},
                    TrimCase{"break_then_mark", "abc#E\r\n", true, "abc"},
                    TrimCase{"marks_any_case_both_ends", "#e#Eabc#e", true, "abc"},
                    TrimCase{"tabs_stay", "\tabc", true, "\tabc"},
                    TrimCase{"blank_before_mark_stays", "abc #E", true, "abc "}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero or negative count gives the empty text.
TEST(TextHelpers, RepeatText)
{
    EXPECT_EQ(RepeatText(u("ab"), 3), u("ababab"));
    EXPECT_EQ(RepeatText(u("ab"), 0), u(""));
    EXPECT_EQ(RepeatText(u("ab"), -2), u(""));
}

struct CollapseCase {
    const char* name;
    const char* text;
    char ch;
    const char* expected;
};

class CollapseTable : public testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseTable, Collapses)
{
    EXPECT_EQ(CollapseDoubled(u(GetParam().text), QChar(GetParam().ch)), u(GetParam().expected));
}

// Each run of the character is halved, rounding down: four become two, three become one, and a
// single one disappears. The last case shows that the result is also trimmed with marks.
INSTANTIATE_TEST_SUITE_P(CollapseDoubled, CollapseTable,
                         testing::Values(CollapseCase{"four_become_two", "a@@@@b", '@', "a@@b"},
                                         CollapseCase{"three_become_one", "a@@@b", '@', "a@b"},
                                         CollapseCase{"single_disappears", "a\\@b", '\\', "a@b"},
                                         CollapseCase{"doubled_escape", "a\\\\b", '\\', "a\\b"},
                                         CollapseCase{"then_trimmed_with_marks", " x#E ", '@',
                                                      "x"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EscapedCase {
    const char* name;
    const char* text;
    const char* separator;
    const char* escaped; // SplitEscaped entries joined by "|"
    int escapedCount;
    const char* unescaped; // SplitUnescaped entries joined by "|"
    int unescapedCount;
    int pieces; // CountEscapedPieces
};

class EscapedTable : public testing::TestWithParam<EscapedCase> {};

// The same input goes through three functions. SplitEscaped keeps escape characters in its
// entries, SplitUnescaped removes them, and CountEscapedPieces reports a count on its own.
TEST_P(EscapedTable, Splits)
{
    const EscapedCase& c = GetParam();
    const QString esc = QStringLiteral("\\");
    const QStringList e = SplitEscaped(u(c.text), u(c.separator), esc);
    EXPECT_EQ(e.size() - 1, c.escapedCount);
    EXPECT_EQ(entries(e), u(c.escaped));
    const QStringList n = SplitUnescaped(u(c.text), u(c.separator), esc);
    EXPECT_EQ(n.size() - 1, c.unescapedCount);
    EXPECT_EQ(entries(n), u(c.unescaped));
    EXPECT_EQ(CountEscapedPieces(u(c.text), u(c.separator), esc), c.pieces);
}

// An odd number of backslashes before the separator keeps it as text, and an even number splits. A
// text ending in "@" gives SplitEscaped an empty last entry, even with "#" as separator.
// SplitUnescaped never keeps that empty entry, and CountEscapedPieces counts it only when "@" is
// the separator.
INSTANTIATE_TEST_SUITE_P(
    SplitEscaped, EscapedTable,
    testing::Values(
        EscapedCase{"empty", "", "@", "", 0, "", 0, 0},
        EscapedCase{"plain", "a@b", "@", "a|b", 2, "a|b", 2, 2},
        EscapedCase{"one_escape_keeps_separator", "a\\@b", "@", "a\\@b", 1, "a@b", 1, 1},
        EscapedCase{"two_escapes_split", "a\\\\@b", "@", "a\\\\|b", 2, "a\\|b", 2, 2},
        EscapedCase{"three_escapes_keep", "a\\\\\\@b", "@", "a\\\\\\@b", 1, "a\\@b", 1, 1},
        EscapedCase{"trailing_at_gives_empty_piece", "a@b@", "@", "a|b|", 3, "a|b", 2, 3},
        EscapedCase{"leading_separator", "@a", "@", "|a", 2, "|a", 2, 2},
        EscapedCase{"hash_separator", "x#y\\#z", "#", "x|y\\#z", 2, "x|y#z", 2, 2},
        EscapedCase{"hash_separator_at_end_rule", "x#y@", "#", "x|y@|", 3, "x|y@", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is the text after the last backslash, or the whole text when there is none; a
// trailing backslash gives the empty text.
TEST(TextHelpers, FileNameOfPath)
{
    EXPECT_EQ(FileNameOfPath(u("C:\\ks\\a.doc")), u("a.doc"));
    EXPECT_EQ(FileNameOfPath(u("a.doc")), u("a.doc"));
    EXPECT_EQ(FileNameOfPath(u("C:\\ks\\")), u(""));
}

} // namespace
} // namespace nv
