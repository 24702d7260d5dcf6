// Opening the paper's databases and the cipher lookup of tbl_encrypt, on databases made here and
// on databases made by others (other letter case, numbers as text, extra columns, no table).
#include "data/exam_databases.h"
#include "data/schema.h"
#include "platform/run_error.h"
#include "run/run_context.h"
#include "support/run_inputs_change.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// One tbl_encrypt setup for GetJiaMiMode. It holds the SQL that builds the table (or leaves it
// out), the field looked up, the i_encryptno value expected, and whether the lookup must log an
// error.
struct JiaMiCase {
    const char* name;
    const char* sql; // makes tbl_encrypt (or not)
    QString field;
    int16_t expected;
    bool logged;
};

class JiaMiMode : public ::testing::TestWithParam<JiaMiCase> {};

TEST_P(JiaMiMode, ReadsTheRowOfTheField)
{
    // dir holds analysis.mdb. student becomes KsPath, so the test can see whether NVScore.log was
    // written there.
    QTemporaryDir dir, student;
    RunContext run;
    changeInputs(run, [&](RunInputs& in) { in.KsPath = student.path(); });
    auto db = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
    runSqlScript(*db, QString::fromUtf8(GetParam().sql), QStringLiteral("case"));
    EXPECT_EQ(GetJiaMiMode(*db, GetParam().field, run.logs), GetParam().expected);
    // logged is checked two ways, and both must agree with the case: LastErrText begins with the
    // GetJiaMiMode prefix, and NVScore.log exists in the student folder.
    EXPECT_EQ(run.logs.LastErrText.startsWith(QStringLiteral("错误来自GetJiaMiMode")),
              GetParam().logged);
    EXPECT_EQ(QFile::exists(student.filePath(QStringLiteral("NVScore.log"))), GetParam().logged);
}

// A table with no rows, so the lookup gives 0 without logging.
const char* Schema =
    "create table tbl_encrypt (c_fieldname text collate nocase, i_encryptno integer);";

// Worked cases: upper_case_row finds 'M_ANSWER' for "m_answer" in a table named in capitals;
// made_by_others reads the text '2' as 2 and ignores the extra columns. In quote_in_name the field
// holds a quote, yet the result is 0 with nothing logged, so it neither matches the s_score row
// nor fails. Only no_table expects a logged error.
INSTANTIATE_TEST_SUITE_P(
    Papers, JiaMiMode,
    ::testing::Values(
        JiaMiCase{"no_rows", Schema, "s_score", 0, false},
        JiaMiCase{"score_row",
                  "create table tbl_encrypt (c_fieldname text collate nocase, i_encryptno integer);"
                  "insert into tbl_encrypt values ('s_score', 1);",
                  "s_score", 1, false},
        JiaMiCase{"other_field_only",
                  "create table tbl_encrypt (c_fieldname text collate nocase, i_encryptno integer);"
                  "insert into tbl_encrypt values ('s_score', 1);",
                  "m_answer", 0, false},
        JiaMiCase{"upper_case_row",
                  "create table TBL_ENCRYPT (C_FIELDNAME text collate nocase, I_ENCRYPTNO integer);"
                  "insert into TBL_ENCRYPT values ('M_ANSWER', 3);",
                  "m_answer", 3, false},
        JiaMiCase{"made_by_others",
                  "create table tbl_encrypt (id integer, c_fieldname varchar(50), i_encryptno "
                  "varchar(5), note text);"
                  "insert into tbl_encrypt values (1, 's_score', '2', 'x');",
                  "s_score", 2, false},
        JiaMiCase{"quote_in_name",
                  "create table tbl_encrypt (c_fieldname text collate nocase, i_encryptno integer);"
                  "insert into tbl_encrypt values ('s_score', 1);",
                  "x' or '1'='1", 0, false},
        JiaMiCase{"no_table", "create table other (a);", "s_score", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExamDatabases, OpensBankAndReportDatabaseOfThePaperFolder)
{
    QTemporaryDir dir;
    {
        // Made inside a block so both handles are destroyed before OpenBankDb and OpenReportDb
        // reopen the same files by folder path.
        auto bank = Database::create(dir.filePath(QStringLiteral("pbase.mdb")));
        createSchema(*bank, SchemaKind::Bank);
        bank->execute(QStringLiteral("insert into tbl_paper values (3)"));
        auto paper = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
        createSchema(*paper, SchemaKind::Analysis);
    }
    auto bank = OpenBankDb(dir.path());
    // The column is selected in mixed case but read back by its lowercase name, so the value
    // lookup is expected to ignore letter case.
    EXPECT_EQ(bank->openRecordset(QStringLiteral("select I_MoreChoiceScore from tbl_paper"))
                  ->value(QStringLiteral("i_morechoicescore"))
                  .toInt(),
              3);
    auto report = OpenReportDb(dir.path());
    // The table is asked for as tbl_AnalysisPaper, again in a different case from the schema names
    // used elsewhere.
    EXPECT_TRUE(report->tableExists(QStringLiteral("tbl_AnalysisPaper")));
}

TEST(ExamDatabases, MissingBankRaisesNamingTheFile)
{
    QTemporaryDir dir;
    // If OpenBankDb returns, FAIL ends the test. Otherwise only the description naming pbase.mdb
    // is checked, not the error number.
    try {
        OpenBankDb(dir.path());
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("pbase.mdb"))) << e.what();
    }
}

} // namespace
} // namespace nv
