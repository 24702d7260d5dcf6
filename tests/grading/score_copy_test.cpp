// The copy of the obtained scores into tbl_account on papers whose question numbers other tools
// stored as whole numbers or as text: both give the same sheet.
#include "data/schema.h"
#include "grading/score_totals.h"
#include "platform/database.h"
#include "run/logs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

struct CopyCase {
    const char* name;
    const char* numberType; // declared type of the I_QuestionNo columns
    const char* ticket;
    QStringList sheet; // tbl_account afterwards: number, ticket, obtained score
};

const CopyCase kCopies[] = {
    {"whole_numbers", "INTEGER", "4112", {"1 4112 2", "2 4112 5", "3 4112 <null>", "2 4112 5"}},
    {"texts", "TEXT", "4112", {"1 4112 2", "2 4112 5", "3 4112 <null>", "2 4112 5"}},
    {"whole_numbers_no_ticket",
     "INTEGER",
     "",
     {"1 old 2", "2 <null> 5", "3 <null> <null>", "2 <null> 5"}},
    {"texts_no_ticket", "TEXT", "", {"1 old 2", "2 <null> 5", "3 <null> <null>", "2 <null> 5"}},
};

class ScoreCopy : public ::testing::TestWithParam<CopyCase> {};

// Question 2 stands twice in the paper (its first row's score is copied) and twice in the sheet;
// question 3 has no paper row; question 1's sheet row has a ticket already.
TEST_P(ScoreCopy, CopiesTheFirstPaperRowOfEachQuestion)
{
    const CopyCase& c = GetParam();
    QTemporaryDir dir;
    QString ks = dir.path();
    RunLogs logs(ks);
    auto db = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
    runSqlScript(*db,
                 QStringLiteral("create table tbl_AnalysisPaper (I_QuestionNo %1, S_GetScore "
                                "NUMERIC);"
                                "create table tbl_Account (I_QuestionNo %1, C_StudentID TEXT, "
                                "S_GetScore NUMERIC);"
                                "insert into tbl_AnalysisPaper values (1, 2), (2, 5), (2, 9);"
                                "insert into tbl_Account values (1, 'old', null), (2, null, null),"
                                " (3, null, null), (2, null, 0);")
                     .arg(QString::fromLatin1(c.numberType)),
                 "analysis");

    ASSERT_TRUE(WriteTongJi(*db, QString::fromLatin1(c.ticket), logs));

    QStringList sheet;
    for (auto rows = db->openRecordset(QStringLiteral("select cast(i_questionno as integer), "
                                                      "c_studentid, s_getscore from tbl_account "
                                                      "order by rowid"));
         !rows->eof(); rows->moveNext()) {
        QStringList cells;
        for (int i = 0; i < 3; ++i)
            cells << (rows->value(i).isValid() ? rows->value(i).toString() : "<null>");
        sheet << cells.join(u' ');
    }
    EXPECT_EQ(sheet, c.sheet);
}

INSTANTIATE_TEST_SUITE_P(Papers, ScoreCopy, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
