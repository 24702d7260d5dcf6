#include "answers/answer_scramble.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace nv {
namespace {

struct ScrambleCase {
    const char* name;
    QString text;
    QString scrambled;
};

void PrintTo(const ScrambleCase& c, std::ostream* os) { *os << c.name; }

class ScrambleAnswerTest : public testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleAnswerTest, ScramblesAndUnscrambles)
{
    const ScrambleCase& c = GetParam();
    EXPECT_EQ(ScrambleAnswer(c.text), c.scrambled);
    EXPECT_EQ(ScrambleAnswer(c.scrambled), c.text);
}

// Expected values: the GBK code of each character with its low byte XORed with 0x6B.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrambleAnswerTest,
    testing::Values(
        ScrambleCase{"Ascii", QStringLiteral("ABC 123"), QStringLiteral("*)(KZYX")},
        ScrambleCase{"Punctuation", QStringLiteral("A,B;C"), QStringLiteral("*G)P(")},
        // 中 D6D0 -> D6BB 只, 文 CEC4 -> CEAF 委, 答 B4F0 -> B49B 礇, 案 B0B8 -> B0D3 坝
        ScrambleCase{"GbkChinese", QStringLiteral("中文答案"), QStringLiteral("只委礇坝")},
        ScrambleCase{"KeyCharacterKept", QStringLiteral("k"), QStringLiteral("k")},
        ScrambleCase{"KeyAmongOthers", QStringLiteral("Ak中"), QStringLiteral("*k只")},
        ScrambleCase{"Empty", QString(), QString()},
        // 丂 8140: its partner 812B is no GBK character, so it stays.
        ScrambleCase{"PartnerNotACharacter", QStringLiteral("丂"), QStringLiteral("丂")},
        // Outside the code page: kept as it is.
        ScrambleCase{"NotInCodePage", QString::fromUtf8("\xF0\x9F\x98\x80"),
                     QString::fromUtf8("\xF0\x9F\x98\x80")}),
    [](const testing::TestParamInfo<ScrambleCase>& info) { return std::string(info.param.name); });

TEST(ScrambleAnswer, RoundTripGivesTheTextBack)
{
    const QStringList texts{QStringLiteral("/*subjective 答案：Windows 操作#B第2题|k|1*/"),
                            QStringLiteral("[YN]A@B#C\r\n"),
                            QString(QChar(0)) + QStringLiteral("k\tz~"),
                            QStringLiteral("ＡＢＣ，。全角")};
    for (const QString& text : texts) {
        EXPECT_NE(ScrambleAnswer(text), text) << text.toStdString();
        EXPECT_EQ(ScrambleAnswer(ScrambleAnswer(text)), text) << text.toStdString();
    }
}

} // namespace
} // namespace nv
