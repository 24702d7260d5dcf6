// UTF-8 and UTF-16 without Qt, read and written as Qt reads and writes them (QString is the peer).
#include "platform/core/utf.h"

#include <QString>
#include <gtest/gtest.h>

#include <clocale>

using namespace nv::core;

namespace {

// Qt's own reading of the same bytes is the expected value. Passing the size keeps the bytes after
// a NUL, so the "NUL inside" case decodes all three bytes.
std::u16string fromQt(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdU16String();
}

TEST(CoreUtf, ReadsBytesAsQtDoes)
{
    // Each case carries a name so a mismatch reports which byte pattern differed. Besides
    // well-formed text, the cases cover cut-short, overlong, surrogate, out-of-range and Latin-1
    // sequences, where the result depends on how bad bytes are replaced.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ASCII", "C:\\KS\\a.txt"},
        {"CJK", "考生文件夹\\答案.doc"},
        {"outside the basic plane", "\xF0\x9F\x98\x80 smile"},
        {"leading byte-order mark", "\xEF\xBB\xBFtext"},
        {"byte-order mark inside",
         "a\xEF\xBB\xBF"
         "b"},
        {"lone continuation byte", "a\x80z"},
        {"cut-short CJK at the end", "\xE8\x80"},
        {"cut-short CJK before ASCII", "\xE8\x80z"},
        {"overlong slash", "\xC0\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"Latin-1 bytes", "caf\xE9 na\xEFve"},
        {"NUL inside", std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.bytes), fromQt(c.bytes)) << c.name;
}

TEST(CoreUtf, RoundTrips)
{
    // The list includes the empty string and a character outside the basic plane, held as a
    // surrogate pair. The second check requires the UTF-8 bytes to match Qt's byte for byte.
    for (const std::u16string text : {u"", u"C:\\考生\\答案.TXT", u"\U0001F600 and ✓", u"ascii"}) {
        EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
        EXPECT_EQ(utf16ToUtf8(text), QString::fromStdU16String(text).toStdString());
    }
}

TEST(CoreUtf, LoneSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    // A low surrogate followed by a high one is no pair, and nothing follows the high one, so each
    // becomes its own replacement character.
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDC00), char16_t(0xD83D)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CoreUtf, ComparesIgnoringLetterCase)
{
    // Letters beyond ASCII need the UTF-8 locale the grader programs run in.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // The earlier locale name is copied first so it can be put back at the end; the ASSERT stops
    // the test when C.UTF-8 cannot be set.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const struct {
        const char* name;
        std::u16string a, b;
        bool equal;
    } cases[] = {
        {"ASCII letters", u"Answer.TXT", u"answer.txt", true},
        {"ASCII differs", u"answer.txt", u"answer.doc", false},
        {"different lengths", u"abc", u"abcd", false},
        {"empty", u"", u"", true},
        {"CJK", u"考生", u"考生", true},
        {"CJK differs", u"考生", u"考试", false},
        {"accented letters", u"ÄPFEL", u"äpfel", true},
        {"Greek", u"ΣΟΦΙΑ", u"σοφια", true},
        {"Fullwidth letters", u"ＡＢ", u"ａｂ", true},
        {"letters that only look alike", u"a", u"а", false},
        {"outside the basic plane", u"\U0001F600", u"\U0001F600", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << c.name;
    std::setlocale(LC_CTYPE, before.c_str());
}

// Only A to Z are lowered: "C", "KS" and "B" change, while "Ä" and the CJK character stay as
// given.
TEST(CoreUtf, LowersAsciiOnly) { EXPECT_EQ(toLowerAscii(u"C:\\KS\\ÄB考"), u"c:\\ks\\Äb考"); }

} // namespace
