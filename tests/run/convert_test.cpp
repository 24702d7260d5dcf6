// The conversions as a user sees them: numbers read from texts, switches and codes of the
// command line, and scores shown as text.
#include "platform/run_error.h"
#include "run/convert.h"
#include "support/run_error_expect.h"

#include <cmath>
#include <gtest/gtest.h>

namespace nv {
namespace {

struct ValCase {
    const char* name;
    const char* text;
    double expected;
};

class ValTable : public testing::TestWithParam<ValCase> {};

TEST_P(ValTable, ReadsLeadingNumber)
{
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Val reads the longest leading number and ignores what follows, so "1.2.3" stops at the second
// point and gives 1.2. Text with no leading number, the empty text included, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Val, ValTable,
    testing::Values(ValCase{"empty", "", 0}, ValCase{"digits_then_letters", "12ab", 12},
                    ValCase{"leading_blanks", "   7", 7},
                    ValCase{"negative_fraction", "-2.5", -2.5},
                    ValCase{"one_point_only", "1.2.3", 1.2}, ValCase{"exponent", "1e3", 1000},
                    ValCase{"letters_first", "abc", 0}, ValCase{"point_first", ".5", 0.5},
                    ValCase{"plus_sign", "+4", 4}, ValCase{"chinese_after_number", "40分", 40}),
    [](const auto& info) { return std::string(info.param.name); });

// The number read is the double nearest to the digits, exactly; what no double holds reads as 0.
TEST(Convert, ValReadsTheNearestDouble)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"0.1", 0.1},
                 {"2.675", 2.675},
                 {"0.3000000000000000444", 0.3000000000000000444},
                 {"9007199254740993", 9007199254740992.0},
                 {"123456789012345678901234567890", 123456789012345678901234567890.0},
                 {"4.9e-324", 4.9e-324},
                 {"1e400", 0},
                 {"1e-400", 0},
                 {"-1e400", 0}};
    // The check is exact, not within a tolerance: "9007199254740993" is one past 2^53 and must
    // round to 9007199254740992, and values beyond the double range in either direction read as 0.
    for (const auto& c : cases)
        EXPECT_EQ(Val(QString::fromLatin1(c.text)), c.expected) << c.text;
    // "-0" must keep its sign bit, which an equality test against 0 cannot see.
    EXPECT_TRUE(std::signbit(Val(QStringLiteral("-0"))));
}

// One row for CInt; the value may be text, a number, a boolean or null.
struct StrictCase {
    const char* name;
    QVariant value;
    int expected;    // value of CInt when errorNumber is 0
    int errorNumber; // RunError number expected, 0 for none
};

class CIntTable : public testing::TestWithParam<StrictCase> {};

TEST_P(CIntTable, ConvertsOrRaises)
{
    const StrictCase& c = GetParam();
    // An errorNumber of 0 means the call must succeed; otherwise expectRunError checks the number
    // raised and uses the row name in its message.
    if (c.errorNumber == 0) {
        EXPECT_EQ(CInt(c.value), c.expected);
    } else {
        test::expectRunError([&] { CInt(c.value); }, c.errorNumber, c.name);
    }
}

// CInt rounds halves to even: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. It accepts blanks
// around a number and turns true into -1. It raises 6 past 32767, even when only rounding takes it
// there, 13 for text that is not wholly a number, and 94 for null.
INSTANTIATE_TEST_SUITE_P(CInt, CIntTable,
                         testing::Values(StrictCase{"plain", QString("12"), 12, 0},
                                         StrictCase{"blanks_around", QString("  12 "), 12, 0},
                                         StrictCase{"half_to_even_down", QString("2.5"), 2, 0},
                                         StrictCase{"half_to_even_up", QString("3.5"), 4, 0},
                                         StrictCase{"negative_half", -2.5, -2, 0},
                                         StrictCase{"largest", QString("32767"), 32767, 0},
                                         StrictCase{"overflow_40000", QString("40000"), 0, 6},
                                         StrictCase{"overflow_after_rounding", 32767.5, 0, 6},
                                         StrictCase{"word_yes", QString("yes"), 0, 13},
                                         StrictCase{"empty_text", QString(""), 0, 13},
                                         StrictCase{"trailing_letters", QString("12ab"), 0, 13},
                                         StrictCase{"boolean_true", true, -1, 0},
                                         StrictCase{"null", QVariant(), 0, 94}),
                         [](const auto& info) { return std::string(info.param.name); });

// The error's description is the program's own text for its number, checked for overflow through a
// catch and for type mismatch through the text that expectRunError returns.
TEST(Convert, RaisedErrorsCarryTheChineseDescriptions)
{
    try {
        CInt(QString("40000"));
        FAIL();
    } catch (const RunError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("溢出"));
    }
    EXPECT_EQ(test::expectRunError([] { CBool(QString("yes")); }, 13),
              QStringLiteral("类型不匹配"));
}

struct BoolCase {
    const char* name;
    const char* text;
    int expected; // 1 true, 0 false, -1 type mismatch
};

class CBoolTable : public testing::TestWithParam<BoolCase> {};

TEST_P(CBoolTable, ReadsSwitchField)
{
    const BoolCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // CBool accepts true and false in any case, and any number, with nonzero as true, so 0.5 and
    // -1 are true. Other words, the empty text and a lone blank raise a RunError.
    if (c.expected < 0) {
        EXPECT_THROW(CBool(text), RunError);
    } else {
        EXPECT_EQ(CBool(text), c.expected == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(CBool, CBoolTable,
                         testing::Values(BoolCase{"True", "True", 1},
                                         BoolCase{"false_lower", "false", 0},
                                         BoolCase{"TRUE_upper", "TRUE", 1},
                                         BoolCase{"zero", "0", 0}, BoolCase{"one", "1", 1},
                                         BoolCase{"minus_one", "-1", 1},
                                         BoolCase{"fraction", "0.5", 1}, BoolCase{"yes", "yes", -1},
                                         BoolCase{"empty", "", -1}, BoolCase{"blank", " ", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Whole" means the whole text: fractions and exponents pass when nothing but blanks surrounds the
// number, while empty text, trailing letters, a lone point and null fail.
TEST(Convert, IsNumericAcceptsWholeNumbersOnly)
{
    EXPECT_TRUE(IsNumeric(QString(" 3.5 ")));
    EXPECT_TRUE(IsNumeric(QString("-0")));
    EXPECT_TRUE(IsNumeric(QString("1e2")));
    EXPECT_TRUE(IsNumeric(7));
    EXPECT_FALSE(IsNumeric(QString("")));
    EXPECT_FALSE(IsNumeric(QString("3a")));
    EXPECT_FALSE(IsNumeric(QString(".")));
    EXPECT_FALSE(IsNumeric(QVariant()));
}

// CLng takes 32-bit values, so 40000 passes and 3000000000 raises. CSng raises for a double beyond
// single range, and Int rounds down where Fix cuts towards zero. RoundToInt32 rounds halves to
// even.
TEST(Convert, StrictSingleAndLongConversions)
{
    EXPECT_FLOAT_EQ(CSng(QString("2.3")), 2.3f);
    EXPECT_EQ(CLng(QString("40000")), 40000);
    EXPECT_EQ(CLng(QString("2.5")), 2);
    EXPECT_THROW(CLng(QString("3000000000")), RunError);
    EXPECT_THROW(CDbl(QString("x")), RunError);
    EXPECT_THROW(CSng(1e300), RunError);
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(RoundToInt32(4.5), 4);
}

struct StrCase {
    const char* name;
    float value;
    const char* expected;
};

class StrTable : public testing::TestWithParam<StrCase> {};

// Str gives at most seven significant digits, with no trailing zeros and no point for a whole
// number.
TEST_P(StrTable, PlainTextOfSingle)
{
    EXPECT_EQ(Str(GetParam().value), QString::fromUtf8(GetParam().expected));
}

// Past seven digits or below 0.0001 the text takes the E form with a signed two-digit exponent, so
// 12345678 shows as 1.234568E+07 and 0.00001 as 1E-05. Negative zero shows as 0.
INSTANTIATE_TEST_SUITE_P(
    Str, StrTable,
    testing::Values(
        StrCase{"tenths", 2.3f, "2.3"}, StrCase{"half", 0.5f, "0.5"}, StrCase{"whole", 35.0f, "35"},
        StrCase{"third", 1.0f / 3.0f, "0.3333333"}, StrCase{"minus_one", -1.0f, "-1"},
        StrCase{"zero", 0.0f, "0"}, StrCase{"seven_digits", 1234567.0f, "1234567"},
        StrCase{"large", 12345678.0f, "1.234568E+07"}, StrCase{"small", 0.00001f, "1E-05"},
        StrCase{"ten_thousandth", 0.0001f, "0.0001"}, StrCase{"ten_million", 10000000.0f, "1E+07"},
        StrCase{"seven_nines_below_zero", -9999999.0f, "-9999999"},
        StrCase{"negative_zero", -0.0f, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// StrDouble follows the same rules with fifteen significant digits, so 0.1 + 0.2 shows as 0.3 and
// 1e15, with sixteen digits, takes the E form.
TEST(Convert, PlainTextOfDouble)
{
    EXPECT_EQ(StrDouble(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(StrDouble(1.0 / 3.0), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(StrDouble(100), QStringLiteral("100"));
    EXPECT_EQ(StrDouble(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(StrDouble(999999999999999.0), QStringLiteral("999999999999999"));
    EXPECT_EQ(StrDouble(1e15), QStringLiteral("1E+15"));
}

struct FormatCase {
    const char* name;
    double value;
    const char* pattern;
    const char* expected;
};

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, AppliesPattern)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

// A 0 in the pattern always prints a digit, and a # prints one only when needed. The point stays
// even with no fraction, so 35 gives "35.", while "#" prints nothing for 0. Halves round away from
// zero on the decimal value, so 2.675 gives 2.68 although its double lies just below. Only fifteen
// significant digits are kept, so 1234567890123456 gives 1234567890123460.
INSTANTIATE_TEST_SUITE_P(
    Format, FormatTable,
    testing::Values(FormatCase{"whole_keeps_point", 35, "##0.##", "35."},
                    FormatCase{"zero_keeps_digit_and_point", 0, "##0.##", "0."},
                    FormatCase{"rounds_two_places", 2.666, "##0.##", "2.67"},
                    FormatCase{"one_place", 2.5, "##0.##", "2.5"},
                    FormatCase{"half_away_from_zero", 2.675, "##0.##", "2.68"},
                    FormatCase{"single_score", double(2.3f), "##0.##", "2.3"},
                    FormatCase{"below_one", 0.5, "##0.##", "0.5"},
                    FormatCase{"large", 1234.5, "##0.##", "1234.5"},
                    FormatCase{"negative", -2.25, "##0.##", "-2.25"},
                    FormatCase{"rounds_to_whole", 99.999, "##0.##", "100."},
                    FormatCase{"leading_zeros", 5, "00#.##", "005."},
                    FormatCase{"leading_zeros_fraction", 12.5, "00#.##", "012.5"},
                    FormatCase{"four_places", 7.25, "###0.##", "7.25"},
                    FormatCase{"hash_zero_is_empty", 0, "#", ""},
                    FormatCase{"hash_whole", 42, "#", "42"},
                    FormatCase{"hash_rounds", 2.5, "#", "3"},
                    FormatCase{"whole_with_zeros", 100, "00#.##", "100."},
                    FormatCase{"negative_whole", -7, "##0.##", "-7."},
                    FormatCase{"negative_zero", -0.0, "##0.##", "0."},
                    FormatCase{"fifteen_digits", 123456789012345, "##0.##", "123456789012345."},
                    FormatCase{"sixteen_digits", 1234567890123456, "#", "1234567890123460"},
                    FormatCase{"beyond_fifteen_digits", 1e15, "##0.##", "1000000000000000."}),
    [](const auto& info) { return std::string(info.param.name); });

struct TenthsCase {
    const char* name;
    float value;
    float expected;
};

class TenthsTable : public testing::TestWithParam<TenthsCase> {};

// The second check compares the shown text, which is what a user sees of the score.
TEST_P(TenthsTable, KeepsTheTenthShown)
{
    EXPECT_EQ(TruncateToTenths(GetParam().value), GetParam().expected);
    EXPECT_EQ(Str(TruncateToTenths(GetParam().value)), Str(GetParam().expected));
}

// The cut goes towards zero at the tenth: 2.39 gives 2.3 and -1.25 gives -1.2. 0.7f, stored just
// below 0.7, must keep its tenth rather than drop to 0.6.
INSTANTIATE_TEST_SUITE_P(TruncateToTenths, TenthsTable,
                         testing::Values(TenthsCase{"seven_tenths", 0.7f, 0.7f},
                                         TenthsCase{"two_point_three", 2.3f, 2.3f},
                                         TenthsCase{"cuts_hundredths", 2.39f, 2.3f},
                                         TenthsCase{"whole", 5.0f, 5.0f},
                                         TenthsCase{"negative_towards_zero", -1.25f, -1.2f},
                                         TenthsCase{"tiny", 0.04f, 0.0f},
                                         TenthsCase{"sum_of_tenths", 0.1f + 0.2f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
