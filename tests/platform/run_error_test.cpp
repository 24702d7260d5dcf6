// Run-time errors naming what they concern: the original text first, then the field, table or
// question in one bracket as they become known.
#include "platform/run_error.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace nv {
namespace {

// Each naming call returns an error with one more name. Names are joined with ", " inside one pair
// of brackets after the original text, and what() gives that same text as UTF-8 bytes.
TEST(RunErrorNaming, AddsAfterTheOriginalTextInOneBracket)
{
    struct Row {
        const char* name;
        QStringList named;
        const char* description;
    };
    const Row rows[] = {
        {"nothing", {}, "溢出"},
        {"field", {"字段 s_score"}, "溢出 (字段 s_score)"},
        {"field then question", {"字段 s_score", "第 6 题"}, "溢出 (字段 s_score, 第 6 题)"},
    };
    for (const Row& r : rows) {
        RunError e(err::Overflow);
        for (const QString& what : r.named)
            e = e.naming(what);
        EXPECT_EQ(e.number(), err::Overflow) << r.name;
        EXPECT_EQ(e.description(), QString::fromUtf8(r.description)) << r.name;
        EXPECT_STREQ(e.what(), r.description) << r.name;
    }
}

TEST(RunErrorNaming, ConvertingFieldNamesFieldAndTable)
{
    // convertingField runs the call. A RunError thrown inside comes out naming the field first,
    // then the table.
    try {
        convertingField(QStringLiteral("I_TypeID"), QStringLiteral("tbl_AnalysisPaper"),
                        []() -> int { throw RunError(err::TypeMismatch); });
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.description(),
                  QStringLiteral("类型不匹配 (字段 I_TypeID, 表 tbl_AnalysisPaper)"));
    }
    // When the call succeeds, its value passes through unchanged, here with an empty table name.
    EXPECT_EQ(convertingField(QStringLiteral("x"), {}, [] { return 5; }), 5);
}

} // namespace
} // namespace nv
