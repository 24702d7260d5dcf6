// The score cipher as the graders rely on it: round trips in both modes, the numeric form of an
// enciphered score surviving numeric columns, and errors for wrong keys and malformed input.
#include "data/score_cipher.h"
#include "platform/database.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "support/run_error_expect.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// Exercises a two-way cipher for scores and answer texts. Encipher and Decipher rewrite a string
// in place under a key and a mode, and enc and dec wrap them to return a changed copy using the
// default keys. ScoreMode must yield one to seven decimal digits that still decipher after single
// precision or a numeric column; TextMode must round-trip any text. Malformed input, short keys
// and unknown modes must raise RunError with a given number. EncipherText and DecipherText are
// checked against the helpers.
const QString EncKey = QStringLiteral("PelMarTuka");
// Enciphering and deciphering use different key strings, and every round trip below uses this
// pair.
const QString DecKey = QStringLiteral("PelMarTuko");

// The text is taken by value, so Encipher rewrites a copy and the caller's string is left
// unchanged.
QString enc(QString t, int mode, const QString& key = EncKey)
{
    Encipher(t, key, mode);
    return t;
}

QString dec(QString t, int mode, const QString& key = DecKey)
{
    Decipher(t, key, mode);
    return t;
}

struct ScoreCase {
    const char* name;
    QString score;
};

class ScoreRoundTrip : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreRoundTrip, EncipheredScoreIsAWholeNumberThatDeciphersBack)
{
    const QString score = GetParam().score;
    const QString stored = enc(score, cipher::ScoreMode);
    // One to seven digits with no sign or point, so the stored value fits an integer column.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,7}$")).match(stored).hasMatch())
        << stored.toStdString();
    EXPECT_EQ(dec(stored, cipher::ScoreMode), score);
    // Read back through single precision, as the graders read a numeric column.
    EXPECT_EQ(dec(Str(CSng(stored)), cipher::ScoreMode), score);
}

// The cases span -1000 to 999.99 with at most two decimals. "1000" and three decimals are rejected
// in the CipherErrors cases.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreRoundTrip,
                         ::testing::Values(ScoreCase{"zero", "0"}, ScoreCase{"half", "2.5"},
                                           ScoreCase{"two_decimals", "12.35"},
                                           ScoreCase{"negative", "-1"}, ScoreCase{"hundred", "100"},
                                           ScoreCase{"lowest", "-1000"},
                                           ScoreCase{"highest", "999.99"},
                                           ScoreCase{"tenth", "0.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Deciphering gives the program's form, not the input text. Trailing zeros are dropped, a leading
// 0 is added before a point, the plus sign and spaces go, and "-0" becomes "0".
TEST(ScoreCipher, NonCanonicalScoreTextComesBackInTheProgramsForm)
{
    EXPECT_EQ(dec(enc("2.50", cipher::ScoreMode), cipher::ScoreMode), "2.5");
    EXPECT_EQ(dec(enc(" +07 ", cipher::ScoreMode), cipher::ScoreMode), "7");
    EXPECT_EQ(dec(enc(".5", cipher::ScoreMode), cipher::ScoreMode), "0.5");
    EXPECT_EQ(dec(enc("-0", cipher::ScoreMode), cipher::ScoreMode), "0");
    EXPECT_EQ(dec(enc("3.1000", cipher::ScoreMode), cipher::ScoreMode), "3.1");
}

TEST(ScoreCipher, DifferentScoresEncipherDifferently)
{
    EXPECT_NE(enc("2.5", cipher::ScoreMode), enc("2.6", cipher::ScoreMode));
    EXPECT_NE(enc("2.5", cipher::ScoreMode), "2.5");
}

struct TextCase {
    const char* name;
    QString text;
};

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTrip, AnswerTextDeciphersBack)
{
    const QString text = GetParam().text;
    const QString stored = enc(text, cipher::TextMode);
    // An empty text may encipher to itself, so only non-empty texts must change.
    if (!text.isEmpty()) {
        EXPECT_NE(stored, text);
    }
    EXPECT_EQ(dec(stored, cipher::TextMode), text);
}

// The long case repeats one character 3000 times, so text length does not block the round trip.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTrip,
    ::testing::Values(TextCase{"empty", ""}, TextCase{"mask", "5"}, TextCase{"true_false", "-1"},
                      TextCase{"chinese", QStringLiteral("北京#北平@上海")},
                      TextCase{"escapes", QStringLiteral("@#\\")},
                      TextCase{"convention",
                               QStringLiteral("#10\r\nmd #\\A\\B 2\r\n[*word$6*]\r\nx")},
                      TextCase{"long", QString(3000, QChar(0x4E2D))}),
    [](const auto& info) { return std::string(info.param.name); });

// A score enciphered in mode 1, stored into numeric columns of a real database and read back
// through the layer, deciphers to the same score.
TEST(ScoreCipher, StoredInNumericColumnsReadsBackExactly)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath(QStringLiteral("n.mdb")));
    // The columns are declared INTEGER, REAL and NUMERIC. Each enciphered score goes into all
    // three and must decipher both from the raw value's text and through single precision.
    db->execute(
        QStringLiteral("create table t (k integer, i_int INTEGER, s_real REAL, s_num NUMERIC)"));
    const QStringList scores{"0", "2.5", "12.35", "-1", "100", "999.99"};
    for (int k = 0; k < scores.size(); ++k) {
        const QString e = enc(scores[k], cipher::ScoreMode);
        db->execute(QStringLiteral("insert into t values (?, ?, ?, ?)"), {k, e, e, e});
    }
    auto rows = db->openRecordset(QStringLiteral("select * from t order by k"));
    // rows advances with k, and the eof assertion stops the test before reading past the last row.
    for (int k = 0; k < scores.size(); ++k, rows->moveNext()) {
        ASSERT_FALSE(rows->eof());
        for (const char* column : {"i_int", "s_real", "s_num"}) {
            const QVariant v = rows->value(QString::fromLatin1(column));
            EXPECT_EQ(dec(v.toString(), cipher::ScoreMode), scores[k])
                << column << " " << v.toString().toStdString();
            EXPECT_EQ(dec(Str(CSng(v)), cipher::ScoreMode), scores[k]) << column;
        }
    }
}

struct BadCase {
    const char* name;
    QString text;
    int mode;
    QString key;
    bool encipher;
    int error;
};

class CipherErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CipherErrors, RaiseRunError)
{
    const BadCase c = GetParam();
    QString t = c.text;
    // expectRunError checks the error number. The description must also be non-empty, and t is
    // printed to show anything the call left in it.
    const QString description = test::expectRunError(
        [&] {
            if (c.encipher)
                Encipher(t, c.key, c.mode);
            else
                Decipher(t, c.key, c.mode);
        },
        c.error, c.name);
    EXPECT_FALSE(description.isEmpty()) << "result " << t.toStdString();
}

const QString OtherKey = QStringLiteral("XelMarTuko");

// Encipher cases cover bad score text, a score too large, mode 2 and a one-character key. Decipher
// cases cover stored scores that are not one to seven unsigned digits, and texts TextMode cannot
// decipher.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CipherErrors,
    ::testing::Values(
        BadCase{"score_not_a_number", "abc", cipher::ScoreMode, EncKey, true, err::TypeMismatch},
        BadCase{"score_three_decimals", "2.666", cipher::ScoreMode, EncKey, true,
                err::TypeMismatch},
        BadCase{"score_too_large", "1000", cipher::ScoreMode, EncKey, true, err::Overflow},
        BadCase{"score_two_points", "1.2.3", cipher::ScoreMode, EncKey, true, err::TypeMismatch},
        BadCase{"unknown_mode", "5", 2, EncKey, true, err::InvalidProcedureCall},
        BadCase{"key_too_short", "5", cipher::TextMode, "P", true, err::InvalidProcedureCall},
        BadCase{"stored_not_a_number", "12ab", cipher::ScoreMode, DecKey, false, err::TypeMismatch},
        BadCase{"stored_negative", "-5", cipher::ScoreMode, DecKey, false, err::TypeMismatch},
        BadCase{"stored_too_long", "12345678", cipher::ScoreMode, DecKey, false, err::TypeMismatch},
        BadCase{"text_not_base64", QStringLiteral("北京"), cipher::TextMode, DecKey, false,
                err::InvalidProcedureCall},
        BadCase{"text_too_short", "QUJD", cipher::TextMode, DecKey, false,
                err::InvalidProcedureCall},
        BadCase{"text_plain_answer", "5", cipher::TextMode, DecKey, false,
                err::InvalidProcedureCall}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreCipher, WrongKeyNeverGivesGarbage)
{
    // A text enciphered under one key fails under another.
    EXPECT_THROW(
        dec(enc(QStringLiteral("北京@上海"), cipher::TextMode), cipher::TextMode, OtherKey),
        RunError);
    // Scores carry a check value: across many scores a wrong key either raises or, rarely,
    // lands on another valid number; it never returns the original score.
    int raised = 0;
    // 601 scores from -3.00 to 3.00 in steps of 0.01, each formatted with two decimals. Val
    // compares the numbers, so "2.50" and "2.5" count as equal.
    for (int cents = -300; cents <= 300; ++cents) {
        const QString score = QString::number(cents / 100.0, 'f', 2);
        try {
            const QString back = dec(enc(score, cipher::ScoreMode), cipher::ScoreMode, OtherKey);
            EXPECT_NE(Val(back), Val(score)) << score.toStdString();
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), err::InvalidProcedureCall);
            ++raised;
        }
    }
    // Of the 601 scores, more than 540 must raise InvalidProcedureCall.
    EXPECT_GT(raised, 540); // the check value catches about 49 in 50
}

// EncipherText and DecipherText take no key. The last check shows EncipherText gives the same
// output as enc with EncKey for the same score.
TEST(ScoreCipher, SettingKeysRoundTrip)
{
    EXPECT_EQ(
        DecipherText(EncipherText(QStringLiteral("12.5"), cipher::ScoreMode), cipher::ScoreMode),
        "12.5");
    EXPECT_EQ(
        DecipherText(EncipherText(QStringLiteral("答案"), cipher::TextMode), cipher::TextMode),
        QStringLiteral("答案"));
    EXPECT_EQ(EncipherText(QStringLiteral("12.5"), cipher::ScoreMode),
              enc("12.5", cipher::ScoreMode));
}

} // namespace
} // namespace nv
