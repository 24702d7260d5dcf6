// The scrambling of the upload's fields and the time stamp its run-time key is formed from.
#include "online/service_settings.h"
#include "online/string_scrambler.h"
#include "platform/run_error.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

// Each text must come back under the key it was scrambled with. It must also differ from its plain
// form unless it is empty, be upper-case hexadecimal only, and fail to come back under a key that
// differs only in its last character.
TEST(StringScrambler, TextsComeBackWithTheSameKeyOnly)
{
    // The cases cover the empty text, multi-byte UTF-8 and markup characters, all of which must
    // survive the hexadecimal form intact.
    for (const char* text : {"", "4112999999010001", "密码 p@ss<&>", "110101199001011234"}) {
        const QString t = QString::fromUtf8(text);
        const QString scrambled = fnDeOrEnString(t, "NV200937850", false);
        EXPECT_EQ(fnDeOrEnString(scrambled, "NV200937850", true), t);
        EXPECT_TRUE(scrambled.isEmpty() || scrambled != t);
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]*$").match(scrambled).hasMatch());
        if (!t.isEmpty()) {
            EXPECT_NE(fnDeOrEnString(scrambled, "NV200937851", true), t);
        }
    }
    // A longer text than one block of the key stream.
    const QString longText(100, QLatin1Char('x'));
    EXPECT_EQ(UnscrambleText(ScrambleText(longText, "k"), "k"), longText);
    // Text that is not hexadecimal cannot be unscrambled and is rejected with a RunError.
    EXPECT_THROW(UnscrambleText("XYZ", "k"), RunError);
}

TEST(StringScrambler, NumbersStayDigits)
{
    for (const char* number : {"87", "0", "100", "1234567890123", "-5"}) {
        const QString n = QString::fromLatin1(number);
        const QString scrambled = fnDeOrEnNum(n, "4", false);
        // Scrambling keeps the length and any leading minus sign, so "100" stays three characters
        // and "-5" stays negative.
        EXPECT_EQ(scrambled.size(), n.size());
        EXPECT_EQ(scrambled.startsWith('-'), n.startsWith('-'));
        EXPECT_EQ(fnDeOrEnNum(scrambled, "4", true), n);
    }
    // The same number under another subject code scrambles differently somewhere.
    EXPECT_NE(ScrambleNumber("1234567890", "4"), ScrambleNumber("1234567890", "5"));
}

// Each stamp is the year, month, day, hour, minute and second written as plain decimals with no
// zero padding. For example, 2010-01-02 03:04:05 gives 2010, 1, 2, 3, 4, 5, which reads
// "201012345".
TEST(UploadTimeStampText, PlainDecimalWithoutLeadingZeros)
{
    struct Case {
        QDateTime when;
        const char* stamp;
    } cases[] = {
        {QDateTime(QDate(2009, 3, 7), QTime(8, 5, 0)), "200937850"},
        {QDateTime(QDate(2010, 11, 12), QTime(13, 14, 15)), "20101112131415"},
        {QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)), "201012345"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "20261231235959"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploadTimeStamp(c.when), c.stamp);
}

} // namespace
} // namespace nv::test
