// The built-in table definitions and the program's reading of exam databases, including databases
// made by others (other letter case, numbers stored as text, extra and missing optional columns).
#include "data/exam_databases.h"
#include "data/schema.h"
#include "platform/run_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// Checks four things, each test on a fresh database in its own temporary folder. These are the
// tables and columns createSchema makes for each schema kind, and how the database layer treats
// letter case and numbers given as text. It also covers which kind schemaKindForFile picks from a
// file name, and the text of the RunError that runSqlScript raises. The table and column names in
// the cases use varying case, so passing cases show that tableExists and fieldExists match names
// regardless of case.
struct TableCase {
    const char* name;
    SchemaKind kind;
    QString table;
    QStringList columns;
};

class SchemaTables : public ::testing::TestWithParam<TableCase> {};

// The table is required before any column is checked. After that each column is checked on its
// own, so one missing column does not hide the others.
TEST_P(SchemaTables, HoldTheColumnsTheProgramReads)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath(QStringLiteral("x.mdb")));
    createSchema(*db, GetParam().kind);
    ASSERT_TRUE(db->tableExists(GetParam().table));
    for (const QString& c : GetParam().columns)
        EXPECT_TRUE(db->fieldExists(GetParam().table, c)) << c.toStdString();
}

// For most tables a case lists only the columns the program reads; tbl_paper lists just one.
INSTANTIATE_TEST_SUITE_P(
    Databases, SchemaTables,
    ::testing::Values(
        TableCase{"paper",
                  SchemaKind::Analysis,
                  "tbl_analysispaper",
                  {"i_questionno", "I_TYPEID", "S_Score", "s_getscore", "M_TopicAns",
                   "m_studentanswer", "O_Aimcont", "m_error", "d_currentdate"}},
        TableCase{"account",
                  SchemaKind::Analysis,
                  "TBL_ACCOUNT",
                  {"I_QuestionNo", "I_TypeID", "I_Distin", "I_RecNo", "I_Difficult", "C_StudentID",
                   "S_GetScore"}},
        TableCase{"types",
                  SchemaKind::Analysis,
                  "tbl_QuestionType",
                  {"I_TypeID", "C_TestStyle", "C_PingExe"}},
        TableCase{"encrypt", SchemaKind::Analysis, "tbl_encrypt", {"c_fieldname", "i_encryptno"}},
        TableCase{"title",
                  SchemaKind::Bank,
                  "tbl_Title",
                  {"I_QuestionNo", "I_TypeID", "I_Distin", "M_Title", "m_analysis", "C_Media"}},
        TableCase{"options",
                  SchemaKind::Bank,
                  "tbl_ChoiceVice",
                  {"I_QuestionNo", "C_ChoiceAnswer", "M_AnswerCont"}},
        TableCase{"paper_rule", SchemaKind::Bank, "tbl_paper", {"I_MoreChoiceScore"}},
        TableCase{"setup", SchemaKind::Info, "tbl_setup", {"C_FLDNAME", "C_FLDVALUE"}},
        TableCase{"restore", SchemaKind::Client, "tbl_restore", {"c_studentid"}},
        TableCase{"client_answers",
                  SchemaKind::Client,
                  "tbl_answer",
                  {"C_StudentID", "I_QuestionNo", "M_StudentAnswer"}},
        TableCase{"graders", SchemaKind::Gradix, "tbl_pinginfo", {"c_pingflag", "c_pingexe"}},
        TableCase{"contract", SchemaKind::Total, "tbl_contract", {"C_datacode"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Schema, TextComparesIgnoringCaseAndScoresKeepNumbers)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
    createSchema(*db, SchemaKind::Analysis);
    // The insert names columns in cases other than the schema's and passes every value as text,
    // numbers included. m_studentanswer is left out, so it stays null.
    db->execute(QStringLiteral("insert into TBL_ANALYSISPAPER (I_QUESTIONNO, i_typeid, s_score, "
                               "S_GETSCORE, m_topicans) "
                               "values (?, ?, ?, ?, ?)"),
                {QStringLiteral("7"), QStringLiteral("26"), QStringLiteral("2.5"),
                 QStringLiteral("1234567"), QStringLiteral("Beijing")});
    // 'BEIJING' finds the stored "Beijing" only if text comparison ignores case. i_questionno=7
    // finds the text "7" only if the column kept it as a number.
    auto rows = db->openRecordset(QStringLiteral(
        "select * from tbl_analysispaper where M_TOPICANS='BEIJING' and i_questionno=7"));
    ASSERT_EQ(rows->recordCount(), 1);
    // "2.5" must come back as the number 2.5. "1234567" must read back as exactly that text, with
    // no decimal point or exponent added.
    EXPECT_EQ(rows->value(QStringLiteral("S_Score")).toDouble(), 2.5);
    EXPECT_EQ(rows->text(QStringLiteral("s_getscore")), "1234567");
    EXPECT_EQ(rows->value(QStringLiteral("I_TypeID")).toInt(), 26);
    EXPECT_TRUE(rows->isNull(QStringLiteral("m_studentanswer")));
}

// The two optional subjective columns are not part of the created table, so code that reads them
// has to handle their absence.
TEST(Schema, OptionalColumnsAreNotCreated)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
    createSchema(*db, SchemaKind::Analysis);
    EXPECT_FALSE(
        db->fieldExists(QStringLiteral("tbl_AnalysisPaper"), QStringLiteral("C_IsSubjective")));
    EXPECT_FALSE(db->fieldExists(QStringLiteral("tbl_AnalysisPaper"),
                                 QStringLiteral("S_SubjectiveGetScore")));
}

struct KindCase {
    const char* name;
    QString file;
    std::optional<SchemaKind> kind;
};

class KindForFile : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindForFile, NamesTheDatabase)
{
    // std::optional comparison also makes the two nullopt cases pass when the function returns no
    // kind.
    EXPECT_EQ(schemaKindForFile(GetParam().file), GetParam().kind);
}

// The kind comes from the file's base name, whatever its letter case, extension (.mdb or .sql) or
// folders. "ufdata.mdb" and the empty name give no kind.
INSTANTIATE_TEST_SUITE_P(
    Files, KindForFile,
    ::testing::Values(KindCase{"analysis", "analysis.mdb", SchemaKind::Analysis},
                      KindCase{"bank_upper", "PBASE.MDB", SchemaKind::Bank},
                      KindCase{"script", "x/sysdata/info.sql", SchemaKind::Info},
                      KindCase{"client", "client.mdb", SchemaKind::Client},
                      KindCase{"gradix", "gradix.sql", SchemaKind::Gradix},
                      KindCase{"total_mixed", "Total.mdb", SchemaKind::Total},
                      KindCase{"other", "ufdata.mdb", std::nullopt},
                      KindCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The second statement fails. The description must carry both the script name passed in and the
// missing table's name.
TEST(Schema, BrokenScriptNamesItselfAndTheError)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath(QStringLiteral("x.mdb")));
    try {
        runSqlScript(*db, QStringLiteral("create table t (a); insert into nosuch values (1);"),
                     QStringLiteral("paper.sql"));
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("paper.sql"))) << e.what();
        EXPECT_TRUE(e.description().contains(QStringLiteral("nosuch"))) << e.what();
    }
}

} // namespace
} // namespace nv
