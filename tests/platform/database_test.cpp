// The database layer against files built with plain SQL the way other tools make them: names in
// mixed letter case, numbers stored as text, extra columns, text columns without NOCASE.
#include "platform/database.h"
#include "platform/run_error.h"
#include "support/other_writer.h"
#include "support/run_error_expect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nv;

// Declared in Qt's namespace so googletest finds it by argument-dependent lookup and prints a
// failing QString as quoted UTF-8 text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Names differ in letter case from the queries that use them. TBL_ACCOUNT keeps i_questionno as
// TEXT while the paper keeps it as INTEGER, and S_Score is text. Only question 4 has a blob in
// O_Aimcont. Only question 3 has S_SubjectiveGetScore other than -1. Type 99 has no paper row.
// Question 1's options are inserted out of order and in mixed case.
const char* kSchema[] = {
    "CREATE TABLE Tbl_AnalysisPaper (I_QuestionNo INTEGER, i_typeid INTEGER, S_Score TEXT, "
    "S_GetScore TEXT, M_TopicAns TEXT, M_StudentAnswer TEXT, O_Aimcont BLOB, m_error TEXT, "
    "d_currentdate DATETIME, S_SubjectiveGetScore INTEGER, Extra_Col TEXT)",
    "INSERT INTO Tbl_AnalysisPaper VALUES (1,1,'2','0','A',NULL,NULL,NULL,'2026-03-01 "
    "08:30:00',-1,'x')",
    "INSERT INTO Tbl_AnalysisPaper VALUES (2,1,'2','2','B','b',NULL,NULL,NULL,-1,'x')",
    "INSERT INTO Tbl_AnalysisPaper VALUES (3,26,'5','0','x@y',NULL,NULL,NULL,NULL,0,'x')",
    "INSERT INTO Tbl_AnalysisPaper VALUES (4,4,'0','0','conv',NULL,X'504B0304',NULL,NULL,-1,'x')",
    "INSERT INTO Tbl_AnalysisPaper VALUES (5,27,'1.5','0','Y',NULL,NULL,NULL,NULL,-1,'x')",
    "CREATE TABLE TBL_ACCOUNT (i_questionno TEXT, I_TypeID INTEGER, I_Distin INTEGER, I_RecNo "
    "INTEGER, "
    "I_Difficult INTEGER, C_StudentID TEXT, S_GetScore REAL)",
    "INSERT INTO TBL_ACCOUNT VALUES ('1',1,1,1,0,'abc123',NULL)",
    "INSERT INTO TBL_ACCOUNT VALUES ('2',1,1,2,0,NULL,NULL)",
    "INSERT INTO TBL_ACCOUNT VALUES ('3',26,2,3,0,NULL,NULL)",
    "INSERT INTO TBL_ACCOUNT VALUES ('4',4,2,4,0,NULL,NULL)",
    "INSERT INTO TBL_ACCOUNT VALUES ('5',27,1,5,0,NULL,NULL)",
    "CREATE TABLE tbl_questiontype (I_TypeID INTEGER, C_TestStyle TEXT, C_PingExe TEXT)",
    "INSERT INTO tbl_questiontype VALUES "
    "(1,'选择题',''),(26,'填空题',''),(4,'Windows操作题','win.exe'),"
    "(27,'是非题',''),(99,'未用题型','')",
    "CREATE TABLE tbl_Encrypt (C_FieldName TEXT, I_EncryptNo INTEGER)",
    "INSERT INTO tbl_Encrypt VALUES ('S_Score',1)",
    "CREATE TABLE tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER, M_Title "
    "TEXT, "
    "m_analysis TEXT, C_Media TEXT)",
    "INSERT INTO tbl_Title VALUES "
    "(3,26,2,'填空','',NULL),(1,1,1,'选择一','','demo1.swf'),(2,1,1,'选择二','',NULL)",
    "CREATE TABLE tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer TEXT, M_AnswerCont TEXT)",
    "INSERT INTO tbl_ChoiceVice VALUES (1,'C','三'),(1,'a','一'),(1,'B','二'),(2,'A','甲')",
    "CREATE TABLE tbl_paper (I_MoreChoiceScore TEXT)",
    "INSERT INTO tbl_paper VALUES ('2')",
    "CREATE TABLE TBL_SETUP (C_FLDNAME TEXT, C_FLDVALUE TEXT)",
    "INSERT INTO TBL_SETUP VALUES ('BaseScore','5'),('ShowPingTime',NULL)",
};

// Each test gets a fresh temporary directory holding a file built from kSchema. The Database made
// in SetUp is a local there, so every test opens the file itself through file.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("analysis.mdb");
        auto db = Database::create(file);
        // All schema statements run in one transaction, so the file is written once with every
        // table present.
        db->beginTransaction();
        for (const char* s : kSchema)
            db->execute(QString::fromUtf8(s));
        db->commit();
    }
    // Writes raw bytes under the temporary directory and returns the path, for tests that open
    // files that are no database. The QFile goes out of scope on return, so the bytes are on disk
    // before the path is used.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
    QString file;
};

// One statement with what reading it must give. The field names are deliberately in a letter case
// other than the schema's, so the lookup is checked for ignoring case.
struct QueryCase {
    const char* name;
    const char* sql;
    // Expected both from recordCount and from counting the rows walked.
    int rows;
    const char* field; // first row's field to look at, or nullptr
    const char* text;  // its text
};

// Counts follow from kSchema. distinct_types finds types 1, 26, 4 and 27, giving 4. types_of_paper
// gives 4 of 5 because type 99 has no paper row. report_list keeps only question 3, since question
// 4's score is '0'. no_answer gives 4, because only question 2 has a student answer.
// account_by_number_stored_as_text matches the text '2' with the number 2. text_in_list,
// like_pattern and encrypt_ignores_case succeed only if texts compare ignoring case and * acts as
// a wildcard.
const QueryCase kQueries[] = {
    {"whole_paper", "select * from tbl_analysispaper", 5, "Extra_Col", "x"},
    {"question_list", "select * from tbl_analysispaper where I_QuestionNo=3 or I_QuestionNo=5 ", 2,
     "i_questionno", "3"},
    {"distinct_types", "select distinct I_TypeID from tbl_AnalysisPaper", 4, nullptr, nullptr},
    {"full_marks", "select S_Score from tbl_AnalysisPaper", 5, "s_score", "2"},
    {"by_type", "select * from tbl_analysispaper where i_typeid=1", 2, "M_TOPICANS", "A"},
    {"by_number", "select * from tbl_analysispaper where i_questionno=3", 1, "m_topicans", "x@y"},
    {"subjective_only",
     "select * from tbl_analysispaper where S_SubjectiveGetScore<>-1 And S_Score>0 order by "
     "I_TypeID,I_QuestionNo asc",
     1, "I_QuestionNo", "3"},
    {"paper_with_case", "select * from tbl_AnalysisPaper", 5, "S_SUBJECTIVEGETSCORE", "-1"},
    {"account", "select * from tbl_account", 5, "c_studentid", "abc123"},
    {"account_by_number_stored_as_text", "select * from tbl_account where i_questionno=2", 1,
     "I_RecNo", "2"},
    {"account_by_level", "select * from tbl_account where i_distin=1", 3, nullptr, nullptr},
    {"account_by_type_and_level", "select * from tbl_account where i_typeid=26 and i_distin=2", 1,
     "i_questionno", "3"},
    {"report_all",
     "Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC Where "
     "TA.I_QuestionNo=TC.I_QuestionNO   "
     "Order By TA.I_TypeID, TA.I_QuestionNO",
     5, "I_Distin", "1"},
    {"report_list",
     "Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC Where "
     "TA.I_QuestionNo=TC.I_QuestionNO  And "
     "(TA.I_QuestionNo=4 or TA.I_QuestionNo=3) And TA.S_Score>0  Order by "
     "TA.I_TypeId,I_Distin,TA.I_QuestionNO",
     1, "I_QuestionNo", "3"},
    {"report_subject_order",
     "Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC Where "
     "TA.I_QuestionNo=TC.I_QuestionNO   "
     "Order by TA.I_TypeID,TA.I_QuestionNO",
     5, "i_typeid", "1"},
    {"bare_table_name", "tbl_QuestionType", 5, "C_TestStyle", "选择题"},
    {"text_in_list", "select * from tbl_account where c_studentid in ('ABC123','x')", 1,
     "i_questionno", "1"},
    {"like_pattern", "select * from tbl_questiontype where c_pingexe like 'WIN*'", 1, "i_typeid",
     "4"},
    {"type_by_id", "select * from tbl_questiontype where i_typeid=26", 1, "c_teststyle", "填空题"},
    {"types_of_paper",
     "Select * From Tbl_QuestionType Where I_TypeID In (SELECT I_TypeID From Tbl_AnalysisPaper "
     "Group by I_TypeID)",
     4, nullptr, nullptr},
    {"encrypt_ignores_case", "select * from tbl_encrypt where c_fieldname='s_score'", 1,
     "i_encryptno", "1"},
    {"levels", "select distinct I_Distin from tbl_Title", 2, nullptr, nullptr},
    {"title", "select * from tbl_title where i_questionno=1", 1, "M_Title", "选择一"},
    {"option_count", "select count(*) as aa from tbl_ChoiceVice where I_QuestionNo=1", 1, "AA",
     "3"},
    {"options_sorted_ignoring_case",
     "select * from tbl_choicevice where i_questionno=1 order by C_ChoiceAnswer", 3,
     "c_choiceanswer", "a"},
    {"setting", "select * from tbl_setup where C_FLDNAME='basescore'", 1, "c_fldvalue", "5"},
    {"question_list_kind",
     "SELECT Acc.I_Distin,Acc.I_Difficult,QT.C_TestStyle,Acc.I_TypeID From Tbl_Account "
     "Acc,Tbl_QuestionType QT "
     "Where Acc.I_TypeId = QT.I_TypeId And Acc.I_QuestionNo = 3",
     1, "C_TestStyle", "填空题"},
    {"paper_rule", "select I_MoreChoiceScore from tbl_paper", 1, "i_morechoicescore", "2"},
    {"packages",
     "select * from tbl_analysispaper where isnull(o_aimcont)=false order by I_QuestionNo", 1,
     "I_QuestionNo", "4"},
    {"no_answer", "select * from tbl_analysispaper where isnull(M_StudentAnswer)=true", 4, nullptr,
     nullptr},
    {"double_quoted_text", "select * from tbl_questiontype where c_teststyle=\"是非题\"", 1,
     "i_typeid", "27"},
    {"bracketed_names", "select [I_QuestionNo] from [tbl_AnalysisPaper] where [i_typeid]=4", 1,
     "i_questionno", "4"},
};

// Runs every kQueries case against the fixture, so each statement reads a freshly built file.
class Queries : public DatabaseTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, ReturnTheRowsThePaperHolds)
{
    const QueryCase& c = GetParam();
    auto db = Database::open(file);
    auto rs = db->openRecordset(QString::fromUtf8(c.sql));
    EXPECT_EQ(rs->recordCount(), c.rows) << c.sql;
    // The first-row field is checked only when the case names one; the ASSERT keeps an empty set
    // from being read.
    if (c.field) {
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->text(QString::fromUtf8(c.field)), QString::fromUtf8(c.text)) << c.sql;
    }
    // The first-row text is read before this loop. Walking from moveFirst must still reach the
    // count that recordCount gave, so the whole set's count is known as soon as it opens.
    int walked = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        ++walked;
    EXPECT_EQ(walked, c.rows);
    // Every case in kQueries yields at least one row, so hasRows must be true for each.
    EXPECT_TRUE(db->hasRows(QString::fromUtf8(c.sql))) << c.sql;
}

// A forward-only walk gives every query's rows and values as the whole read gives them.
TEST_P(Queries, ReadForwardGivesTheSameRows)
{
    const QueryCase& c = GetParam();
    auto db = Database::open(file);
    auto whole = db->openRecordset(QString::fromUtf8(c.sql));
    auto forward = db->openForwardOnly(QString::fromUtf8(c.sql));
    // Both readers must agree on the column list before any row is compared.
    ASSERT_EQ(forward->fieldNames(), whole->fieldNames());
    int walked = 0;
    // Both sets advance together. Whole is the reference; forward must not reach its end first, or
    // the row index at which it ran short is reported.
    for (; !whole->eof(); whole->moveNext(), forward->moveNext()) {
        ASSERT_FALSE(forward->eof()) << c.sql << " row " << walked;
        for (const QString& field : whole->fieldNames())
            EXPECT_EQ(forward->value(field), whole->value(field))
                << c.sql << " " << field.toStdString();
        // Forward's recordCount is the number of rows reached so far, counting the current one: 1
        // on the first row, 2 on the second.
        EXPECT_EQ(forward->recordCount(), ++walked);
    }
    // Once the whole set is spent, the forward walk must be spent too, with no extra rows.
    EXPECT_TRUE(forward->eof());
    EXPECT_EQ(walked, c.rows);
}

// Each case's name becomes the test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PaperStatements, Queries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

// The graders' walk: each row written while the statement reading the table is still open. Every
// row is reached once, its write is stored, and the written cell reads back as the file stores
// it; once the last row is passed the table is free for a change of its columns.
TEST_F(DatabaseTest, ForwardWalkWritesEveryRowOnce)
{
    auto db = Database::open(file);
    db->beginTransaction();
    // s_getscore is numeric, so text written into it is stored as a number.
    db->execute("create table tbl_big (n integer, s_getscore numeric, m_error text)");
    // A recursive common table expression inserts n from 1 to 3000, enough rows that the walk and
    // its writes span far more than a few rows.
    db->execute("with recursive q(n) as (select 1 union all select n + 1 from q where n < 3000) "
                "insert into tbl_big (n) select n from q");
    db->commit();

    db->beginTransaction();
    // The forward statement is opened inside the transaction, and every update below happens while
    // it is still reading the same table.
    auto rows = db->openForwardOnly("select * from tbl_big");
    int reached = 0;
    for (; !rows->eof(); rows->moveNext()) {
        ++reached;
        rows->edit();
        rows->setValue("s_getscore", QString::number(rows->value("n").toInt()) + ".50");
        rows->update();
        // Row n=7 writes "7.50"; the numeric column stores 7.5, so the text read back is "7.5".
        EXPECT_EQ(rows->text("s_getscore"), QString::number(rows->value("n").toInt()) + ".5");
    }
    db->commit();
    // Exactly 3000 rows reached shows that the writes made the walk neither revisit nor skip a
    // row.
    EXPECT_EQ(reached, 3000);
    EXPECT_EQ(rows->recordCount(), 3000);
    // After the end, going back to the first row of a forward-only set is a run error numbered
    // 3251; the returned description must not be empty.
    EXPECT_FALSE(test::expectRunError([&] { rows->moveFirst(); }, 3251, "moveFirst").isEmpty());

    // Uses SQLite's IS NOT, which treats NULL as a value, so no row is returned only if every
    // s_getscore equals n + 0.5.
    EXPECT_FALSE(db->hasRows("select 1 from tbl_big where s_getscore is not n + 0.5"));
    // Changing the table's columns succeeds only once the finished walk no longer holds the table.
    db->addField("tbl_big", "c_added", FieldType::Text);

    // A walk stopped after one row is closed explicitly before the drop; the test relies on close
    // being the step that lets the drop through.
    auto unfinished = db->openForwardOnly("select * from tbl_big");
    unfinished->moveNext();
    unfinished->close();
    db->execute("drop table tbl_big");
    EXPECT_FALSE(db->tableExists("tbl_big"));
}

TEST_F(DatabaseTest, NullReadsAsInvalidValueAndEmptyText)
{
    // Opens with the same option shape as the read-only test, with a connect string in the third
    // place.
    auto db = Database::open(file, {false, true, ";pwd=mgfqz944380"});
    auto rs = db->openRecordset("select * from tbl_analysispaper where i_questionno=1");
    // A NULL cell reads as an invalid QVariant and a null empty QString. isNull finds the column
    // by a name in other letter case.
    EXPECT_FALSE(rs->value("M_StudentAnswer").isValid());
    EXPECT_TRUE(rs->isNull("m_studentanswer"));
    EXPECT_EQ(rs->text("M_StudentAnswer"), QString());
    // The DATETIME column holds text, and the value converts to a QDateTime with the stored date
    // and time.
    EXPECT_EQ(rs->value("d_currentdate").toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
    EXPECT_EQ(rs->value("o_aimcont").isValid(), false);
}

TEST_F(DatabaseTest, HasRowsTellsAnEmptyResultFromOneWithRows)
{
    auto db = Database::open(file);
    EXPECT_TRUE(db->hasRows("select 1 from tbl_account where i_distin=2"));
    EXPECT_FALSE(db->hasRows("select 1 from tbl_account where i_distin=9"));
    // A bound text that would widen the condition if spliced into the statement is compared as
    // plain text, so it matches no row.
    EXPECT_TRUE(db->hasRows("select 1 from tbl_account where c_studentid=?", {"abc123"}));
    EXPECT_FALSE(db->hasRows("select 1 from tbl_account where c_studentid=?", {"abc123' or 1=1"}));
}

// A field name is looked up again when the text it was found by has changed, whether in place
// or in memory freed and given to another name.
TEST_F(DatabaseTest, FieldNameChangedFindsItsOwnField)
{
    auto db = Database::open(file);
    auto rs = db->openRecordset("select * from tbl_analysispaper where i_questionno=3");
    // One QString is edited in place below, so a lookup that remembered the object or its storage
    // would return the field found for the earlier text.
    QString name = QString::fromLatin1("s_score");
    EXPECT_EQ(rs->text(name), "5");
    // The first seven characters of "i_typeid" overwrite "s_score", giving "i_typei". The lookup
    // must fail rather than reuse s_score.
    name.replace(0, 7, QLatin1String("i_typeid").left(7)); // "i_typei": no such field
    EXPECT_FALSE(
        test::expectRunError([&] { rs->value(name); }, err::DbFieldNotFound, "i_typei").isEmpty());
    // Question 3 has no m_error, so the reused name must now find a NULL cell.
    name.replace(0, 7, QLatin1String("m_error"));
    EXPECT_TRUE(rs->isNull(name));
    name.replace(0, 7, QLatin1String("S_SCORE"));
    EXPECT_EQ(rs->text(name), "5");
    // Fresh QStrings for alternating names, which may land in just-freed memory. Each must give
    // the same text as a lookup through QLatin1String.
    for (const char* field : {"s_score", "i_typeid", "s_score", "i_typeid"}) {
        const QString asked = QString::fromLatin1(field);
        EXPECT_EQ(rs->text(asked), rs->text(QLatin1String(field))) << field;
    }
    // Question 3's score "5" and type "26" differ, so a stale lookup would show up here.
    EXPECT_NE(rs->text(QString::fromLatin1("s_score")), rs->text(QString::fromLatin1("i_typeid")));
    // A character buffer that held one name and then another, at the same address.
    char buffer[16] = "s_score";
    // A plain char array keeps one address across the strcpy calls below. Each new text in it must
    // be looked up again.
    EXPECT_EQ(rs->text(buffer), "5");
    std::strcpy(buffer, "S_SCORE");
    EXPECT_EQ(rs->text(buffer), "5");
    std::strcpy(buffer, "m_error");
    EXPECT_TRUE(rs->isNull(buffer));
    std::strcpy(buffer, "i_typei");
    EXPECT_FALSE(test::expectRunError([&] { rs->value(buffer); }, err::DbFieldNotFound, "i_typei")
                     .isEmpty());
    EXPECT_EQ(rs->text("s_score"), "5");
}

TEST_F(DatabaseTest, EditAndUpdateWriteTheCurrentRow)
{
    {
        auto db = Database::open(file);
        auto rs = db->openRecordset("select * from tbl_analysispaper where i_typeid=1");
        // Of the two type-1 rows, the second is question 2, and that row is the one edited.
        rs->moveNext();
        rs->edit();
        rs->setValue("s_getscore", "1.5");
        // An empty QVariant writes NULL into the cell.
        rs->setValue("M_STUDENTANSWER", QVariant());
        rs->setValue("d_currentdate", QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
        rs->update();
        EXPECT_EQ(rs->text("S_GetScore"), "1.5");
        EXPECT_TRUE(rs->isNull("m_studentanswer"));

        auto acc = db->openRecordset("select * from tbl_account where i_questionno=2");
        acc->edit();
        acc->setValue("S_GETSCORE", "2"); // text of a number into a numeric column
        acc->setValue("c_studentid", "ABC123");
        acc->update();
        EXPECT_EQ(acc->value("s_getscore").toDouble(), 2.0);
    }
    auto db = Database::open(file);
    auto rs = db->openRecordset("select * from tbl_analysispaper where i_questionno=2");
    EXPECT_EQ(rs->text("s_getscore"), "1.5");
    EXPECT_TRUE(rs->isNull("M_StudentAnswer"));
    EXPECT_EQ(rs->value("d_currentdate").toDateTime(),
              QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    auto other = db->openRecordset("select * from tbl_analysispaper where i_questionno=1");
    EXPECT_EQ(other->text("s_getscore"), "0"); // only the current row changed
    auto acc = db->openRecordset("select * from tbl_account where c_studentid='abc123'");
    EXPECT_EQ(acc->recordCount(), 2);
}

TEST_F(DatabaseTest, EditingMisusesAreRunErrors)
{
    // Each lambda must raise a RunError with its case's number. expectRunError returns the
    // description, which must not be empty.
    auto db = Database::open(file);
    struct Case {
        const char* name;
        std::function<void()> act;
        int number;
    };
    const Case cases[] = {
        {"join_is_read_only",
         [&] {
             auto rs = db->openRecordset(
                 "Select TA.*,TC.I_Distin From Tbl_AnalysisPaper TA,Tbl_Account TC "
                 "Where TA.I_QuestionNo=TC.I_QuestionNO");
             // Rows from a join of two tables cannot be edited.
             rs->edit();
         },
         3027},
        {"set_without_edit",
         [&] {
             auto rs = db->openRecordset("select * from tbl_account");
             // setValue before edit is refused.
             rs->setValue("s_getscore", 1);
         },
         3020},
        {"unknown_field",
         [&] {
             auto rs = db->openRecordset("select * from tbl_account");
             rs->value("no_such_field");
         },
         err::DbFieldNotFound},
        {"no_current_record",
         [&] {
             auto rs = db->openRecordset("select * from tbl_account where i_distin=9");
             // A set with no rows is at both its end and its start, and reading a field there is
             // refused.
             EXPECT_TRUE(rs->eof());
             EXPECT_TRUE(rs->bof());
             rs->value("s_getscore");
         },
         err::DbNoCurrentRecord},
        {"past_the_end",
         [&] {
             // tbl_paper has one row. The first moveNext passes it to the end, and the second has
             // no current record to move from.
             auto rs = db->openRecordset("select * from tbl_paper");
             rs->moveNext();
             rs->moveNext();
         },
         err::DbNoCurrentRecord},
        {"unknown_table", [&] { db->openRecordset("select * from tbl_nothing"); }, err::DbNoTable},
        {"unknown_column_in_query",
         [&] { db->openRecordset("select nothing_here from tbl_paper"); }, err::DbFieldNotFound},
        {"syntax", [&] { db->execute("update tbl_paper set where"); }, err::DbSyntax},
        {"unterminated_text", [&] { db->execute("select * from tbl_paper where x='abc"); },
         err::DbSyntax},
        {"missing_parameter",
         [&] { db->openRecordset("select * from tbl_account where c_studentid=?"); }, 3061},
        {"has_rows_unknown_table", [&] { db->hasRows("select 1 from tbl_nothing"); },
         err::DbNoTable},
        {"has_rows_action_query", [&] { db->hasRows("select * into ls_copy from tbl_paper"); },
         3219},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(test::expectRunError(c.act, c.number, c.name).isEmpty()) << c.name;
}

TEST_F(DatabaseTest, OrderTablesAreCopiedOnceAndGetTheirColumns)
{
    auto db = Database::open(file);
    // execute returns the number of rows written, here the 3 rows of tbl_Title.
    EXPECT_EQ(db->execute("select * into ls_title from tbl_title order by i_questionno"), 3);
    db->execute("select * into ls_choicevice from tbl_choicevice order by i_questionno");
    db->execute("select * into ls_analysispaper from tbl_analysispaper order by i_questionno");
    // Copying onto an existing table is refused, and the description names that table.
    EXPECT_TRUE(
        test::expectRunError(
            [&] { db->execute("select * into ls_title from tbl_title order by i_questionno"); },
            err::DbTableExists, "copy over an existing table")
            .contains("ls_title"));
    // fieldExists matches the table name ignoring case.
    EXPECT_FALSE(db->fieldExists("LS_TITLE", "i_newno"));
    db->addField("ls_title", "i_newno", FieldType::Long);
    db->addField("ls_choicevice", "c_newanswer", FieldType::Text);
    EXPECT_TRUE(db->fieldExists("ls_title", "I_NEWNO"));
    // Adding a column already present, named in another case, is refused.
    test::expectRunError([&] { db->addField("ls_title", "I_NewNo", FieldType::Long); },
                         err::DbFieldExists, "column added twice");

    auto rs = db->openRecordset("select * from ls_title where i_typeid=1");
    ASSERT_EQ(rs->recordCount(), 2);
    // tbl_Title was filled in the order 3, 1, 2. The copy was ordered by question, so question 1
    // comes first among type 1.
    EXPECT_EQ(rs->text("i_questionno"), "1"); // copied in question order
    // A column added to a table that already has rows holds NULL in each of them.
    EXPECT_TRUE(rs->isNull("i_newno"));
    rs->edit();
    // Only the current row, question 1, gets i_newno, so only one row matches i_newno=1.
    rs->setValue("i_newno", rs->value("i_questionno"));
    rs->update();
    auto again = db->openRecordset("select * from ls_title where i_newno=1");
    EXPECT_EQ(again->recordCount(), 1);
    // The copy compares its texts ignoring letter case, and so do the added text columns.
    EXPECT_EQ(db->openRecordset("select * from ls_title where c_media='DEMO1.SWF'")->recordCount(),
              1);
    // c_newanswer copies 'C', 'a' and 'B' for question 1. Only 'a' equals 'A' ignoring case, so 1
    // row must match. The c_newanswer=c_newanswer term drops rows where it is NULL.
    db->execute("update ls_choicevice set c_newanswer=c_choiceanswer");
    EXPECT_EQ(db->openRecordset(
                    "select * from ls_choicevice where c_newanswer=c_newanswer and c_newanswer='A' "
                    "and i_questionno=1")
                  ->recordCount(),
              1);
    // The analysis paper copy keeps question 4, the row with the blob.
    EXPECT_EQ(
        db->openRecordset("select * from ls_analysispaper where i_questionno=4")->recordCount(), 1);
}

// Which indexes keep a column's values unique: one that covers that column alone, whatever its
// letter case; never a partial index, one over two columns or one that allows repeats.
TEST_F(DatabaseTest, UniqueIndexOfOneColumnIsFound)
{
    auto db = Database::open(file);
    // The table name holds a space and double quotes, written here in SQL's doubled-quote form.
    // Column n gets a unique constraint, k a plain index, (m, k) a two-column unique index and p a
    // partial unique index.
    db->execute("create table \"a \"\"b\"\"\" (n integer unique, m integer, k integer, p integer)");
    db->execute("create index plain_k on \"a \"\"b\"\"\" (k)");
    db->execute("create unique index two on \"a \"\"b\"\"\" (m, k)");
    db->execute("create unique index part on \"a \"\"b\"\"\" (p) where p > 0");
    // The layer is given the unquoted name, so it must quote that name itself.
    const QString table = QStringLiteral("a \"b\"");
    const struct {
        const char* column;
        bool unique;
    } cases[] = {{"n", true}, {"N", true}, {"m", false}, {"k", false}, {"p", false}, {"x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(db->hasUniqueIndex(table, QString::fromLatin1(c.column)), c.unique) << c.column;
    // An unknown table gives false rather than a run error.
    EXPECT_FALSE(db->hasUniqueIndex(QStringLiteral("no_such_table"), QStringLiteral("n")));
}

// A copy given its field as it is made reads as one copied and then extended; a statement that is
// no copy, or a copy over an existing table, is refused naming it.
TEST_F(DatabaseTest, CopyWithAnAddedFieldIsDefinedAsACopyExtendedAfterwards)
{
    auto db = Database::open(file);
    // The bound 1 selects type 1, questions 1 and 2, so 2 rows are copied. i_newno is the question
    // number times 10.
    EXPECT_EQ(db->copyWithAddedField("select *, i_questionno * 10 as i_newno into ls_title from "
                                     "tbl_title where i_typeid=? order by i_questionno",
                                     FieldType::Long, {1}),
              2);
    // Builds the reference table by copying first and adding the field afterwards.
    db->execute("select * into ls_other from tbl_title order by i_questionno");
    db->addField("ls_other", "i_newno", FieldType::Long);
    // Reads a table's CREATE statement from sqlite_master and replaces its name with "T", so two
    // definitions can be compared apart from the name.
    const auto definition = [&](const char* table) {
        return db
            ->openRecordset(QStringLiteral("select sql from sqlite_master where name=?"),
                            {QString::fromLatin1(table)})
            ->text("sql")
            .replace(QLatin1String(table), QLatin1String("T"));
    };
    EXPECT_EQ(definition("ls_title"), definition("ls_other"));
    auto rs = db->openRecordset("select i_questionno, i_newno from ls_title");
    // The first row read holds 10: question 1 times 10.
    EXPECT_EQ(rs->text("i_newno"), "10");
    // An UPDATE is no copy; the error is numbered 3075 and quotes the statement.
    EXPECT_TRUE(
        test::expectRunError(
            [&] { db->copyWithAddedField("update tbl_title set i_typeid=1", FieldType::Long); },
            3075, "not a copy")
            .contains("update tbl_title"));
    EXPECT_TRUE(test::expectRunError(
                    [&] {
                        db->copyWithAddedField("select *, 1 as x into ls_title from tbl_title",
                                               FieldType::Long);
                    },
                    err::DbTableExists, "copy over an existing table")
                    .contains("ls_title"));
    // A copy that fails while its rows are written leaves no table behind.
    EXPECT_THROW(db->copyWithAddedField("select *, (select value from json_each('not json')) as x "
                                        "into ls_broken from tbl_title",
                                        FieldType::Long),
                 RunError);
    EXPECT_FALSE(db->tableExists("ls_broken"));
}

TEST_F(DatabaseTest, TableDefinitionsListUserTablesOnly)
{
    auto db = Database::open(file);
    // An AUTOINCREMENT key makes SQLite keep its own sqlite_sequence table, and the insert gives
    // that table a row.
    db->execute("CREATE TABLE counters (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
    db->execute("INSERT INTO counters (v) VALUES ('a')");
    QStringList names;
    for (const auto& t : db->tableDefs()) {
        // Each listed table reports attributes 0.
        EXPECT_EQ(t.attributes, 0);
        names << t.name;
    }
    EXPECT_TRUE(names.contains("Tbl_AnalysisPaper"));
    EXPECT_TRUE(names.contains("counters"));
    // No listed name starts with "sqlite_", so the engine's internal tables are left out.
    for (const auto& n : names)
        EXPECT_FALSE(n.startsWith("sqlite_")) << n.toStdString();
    EXPECT_TRUE(db->tableExists("TBL_ANALYSISPAPER"));
    // fieldNames keeps the column's stored letter case, "Extra_Col".
    EXPECT_TRUE(db->fieldNames("tbl_analysispaper").contains("Extra_Col"));
}

TEST_F(DatabaseTest, ParametersNeverChangeTheStatement)
{
    auto db = Database::open(file);
    // Text that would widen a condition if it were spliced into the statement instead of bound.
    const QString ticket = "1' or '1'='1";
    EXPECT_EQ(
        db->openRecordset("select * from tbl_account where c_studentid=?", {ticket})->recordCount(),
        0);
    EXPECT_EQ(
        db->execute("update tbl_account set c_studentid=? where c_studentid=?", {"x", ticket}), 0);
    // Question 5 is the one row, compared as the number 5 against its text column, so exactly one
    // row is updated.
    EXPECT_EQ(db->execute("update tbl_account set c_studentid=? where i_questionno=?", {ticket, 5}),
              1);
    auto rs = db->openRecordset("select * from tbl_account where c_studentid=?", {ticket});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->text("i_questionno"), "5");
    // A bound text compares ignoring letter case, like a literal does.
    EXPECT_EQ(db->openRecordset("select * from tbl_account where c_studentid=?", {"ABC123"})
                  ->recordCount(),
              1);
}

TEST_F(DatabaseTest, TransactionsRollBack)
{
    auto db = Database::open(file);
    db->beginTransaction();
    // The delete * form is rewritten for SQLite. The rollback brings back all 5 rows, counted
    // through a bare table name used as the statement.
    db->execute("delete * from tbl_account");
    db->rollback();
    EXPECT_EQ(db->openRecordset("tbl_account")->recordCount(), 5);
    db->beginTransaction();
    // Questions 3 and 4 have level 2, so after the commit 3 of 5 rows remain.
    db->execute("delete * from tbl_account where i_distin=2");
    db->commit();
    EXPECT_EQ(db->openRecordset("tbl_account")->recordCount(), 3);
}

// After a write the file refused (a full disk) the engine may roll the whole transaction back by
// itself (done here behind the layer's back): committing says the writes were lost, naming the
// file, and is no statement error; a rollback has nothing left to do.
TEST_F(DatabaseTest, TransactionTheEngineRolledBackIsReportedAsLostWrites)
{
    auto db = Database::open(file);
    // Two nested begins, so two commits are needed below.
    db->beginTransaction();
    db->beginTransaction();
    db->execute("delete * from tbl_account");
    // A raw ROLLBACK through the handle ends the engine's transaction without the layer knowing.
    ASSERT_EQ(sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    // The inner commit is a run error numbered 3043. Its description must carry the expected
    // phrase and the file's path.
    const QString inner = test::expectRunError([&] { db->commit(); }, 3043, "inner commit");
    EXPECT_TRUE(inner.contains(QStringLiteral("没有保存"))) << inner.toStdString();
    EXPECT_TRUE(inner.contains(db->path())) << inner.toStdString();
    // The outer commit reports the same loss, and the delete did not survive: all 5 rows remain.
    test::expectRunError([&] { db->commit(); }, 3043, "outer commit");
    EXPECT_EQ(db->openRecordset("tbl_account")->recordCount(), 5);

    db->beginTransaction();
    db->execute("delete * from tbl_account");
    // This time the layer's rollback follows the engine's, and it must not raise.
    ASSERT_EQ(sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    db->rollback();
    // The layer stays usable, and a later transaction commits normally, leaving 3 rows.
    db->beginTransaction();
    db->execute("delete * from tbl_account where i_distin=2");
    db->commit();
    EXPECT_EQ(db->openRecordset("tbl_account")->recordCount(), 3);
}

TEST_F(DatabaseTest, ReadOnlyDatabaseRefusesWrites)
{
    auto db = Database::open(file, {false, true, {}});
    // The write is refused with the number 3027, and the following count shows the table
    // unchanged.
    test::expectRunError([&] { db->execute("delete * from tbl_account"); }, 3027,
                         "write on a read-only database");
    EXPECT_EQ(db->openRecordset("tbl_account")->recordCount(), 5);
}

// createufdata's merge: the target's tables emptied and refilled from the source, new tables
// copied.
TEST_F(DatabaseTest, StatementsReachAnotherFileThroughIn)
{
    // The source lies in a directory whose name has a space and a non-ASCII character, so the path
    // must survive inside the quoted IN clause.
    QDir(dir.path()).mkpath("包 dir");
    const QString source = dir.filePath("包 dir/ufdata.mdb");
    {
        auto src = Database::create(source);
        src->execute("CREATE TABLE Gl_Accvouch (a INTEGER, B TEXT)");
        src->execute("INSERT INTO Gl_Accvouch VALUES (1,'one'),(2,'two')");
        src->execute("CREATE TABLE Code (ccode TEXT, cname TEXT)");
        src->execute("INSERT INTO Code VALUES ('1001','库存现金')");
    }
    const QString target = dir.filePath("target.mdb");
    {
        auto t = Database::create(target);
        // The target table has the same name in another case, its columns in another order, and an
        // extra column.
        t->execute("CREATE TABLE gl_accvouch (b TEXT, extra TEXT, A INTEGER)"); // other order,
                                                                                // extra column
        t->execute("INSERT INTO gl_accvouch VALUES ('old', 'e', 9)");
    }
    auto db = Database::open(target);
    db->execute("delete * from Gl_Accvouch");
    // Two rows come in from the source. The reads below show columns were matched by name: b gets
    // 'one', a gets 1 and extra stays NULL.
    EXPECT_EQ(db->execute("insert into Gl_Accvouch select * from Gl_Accvouch in '" + source + "'"),
              2);
    // SELECT INTO with IN creates Code in the target from the source's 1 row.
    EXPECT_EQ(db->execute("select * into Code from Code in '" + source + "'"), 1);
    auto rs = db->openRecordset("select * from gl_accvouch order by a");
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->text("b"), "one");
    EXPECT_EQ(rs->text("a"), "1");
    EXPECT_TRUE(rs->isNull("extra"));
    auto code = db->openRecordset("select * from code where cname='库存现金'");
    EXPECT_EQ(code->text("ccode"), "1001");
    // A query can also read the other file directly through IN.
    auto fromThere = db->openRecordset("select * from Code in '" + source + "'");
    EXPECT_EQ(fromThere->recordCount(), 1);
    // A missing external file is reported as unopenable, naming the file.
    EXPECT_TRUE(test::expectRunError(
                    [&] {
                        db->execute("select * into Code from Code in '"
                                    + dir.filePath("nowhere.mdb") + "'");
                    },
                    err::DbCannotOpen, "missing external file")
                    .contains("nowhere.mdb"));
}

// A statement in the older dialect and the exact SQLite text Database::translate must produce.
struct TranslateCase {
    const char* name;
    const char* jet;
    const char* sqlite;
};

// Comparisons with a text literal or a parameter get COLLATE NOCASE appended. Before IN and NOT
// IN, COLLATE NOCASE follows the column, but not a function call such as typeof. Text inside
// quotes is left alone. isnull becomes a CASE giving -1 or 0, and true becomes -1. * and ? in LIKE
// become % and _, and & becomes ||. Brackets become double quotes, and a table IN another file
// becomes a table in the attached schema nv_ext0.
const TranslateCase kTranslations[] = {
    {"delete_star", "delete * from tbl_x", "delete from tbl_x"},
    {"delete_table_star", "DELETE tbl_x.* FROM tbl_x WHERE a=1", "DELETE FROM tbl_x WHERE a=1"},
    {"select_into", "select * into ls_title from tbl_title order by i_questionno",
     "create table \"ls_title\" as select * from tbl_title order by i_questionno COLLATE NOCASE"},
    {"isnull_false", "select * from t where isnull(o_aimcont)=false",
     "select * from t where (CASE WHEN (o_aimcont) IS NULL THEN -1 ELSE 0 END)=0"},
    {"true_constant", "update t set b=true", "update t set b=-1"},
    {"text_literal", "select * from t where c='AbC'",
     "select * from t where c='AbC' COLLATE NOCASE"},
    {"parameter", "select * from t where c = ?", "select * from t where c = ? COLLATE NOCASE"},
    {"quoted_text_untouched", "select * from t where c='delete * from isnull(true) in ''x'''",
     "select * from t where c='delete * from isnull(true) in ''x''' COLLATE NOCASE"},
    {"bare_table", "tbl_QuestionType", "select * from tbl_QuestionType"},
    {"bracketed_bare_table", "[tbl QuestionType]", "select * from \"tbl QuestionType\""},
    {"in_list", "select * from t where c in ('a','B')",
     "select * from t where c COLLATE NOCASE in ('a','B')"},
    {"not_in_list", "select * from t where c not in ('a','B')",
     "select * from t where c COLLATE NOCASE not in ('a','B')"},
    {"function_not_in_list", "select * from t where typeof(c) not in ('text','null')",
     "select * from t where typeof(c) not in ('text','null')"},
    {"like_wildcards", "select * from t where c like 'ab*c?'",
     "select * from t where c like 'ab%c_' COLLATE NOCASE"},
    {"concatenation", "select a & b from t", "select a || b from t"},
    {"join", "Select TA.*,TC.I_Distin From A TA,B TC Where TA.I_QuestionNo=TC.I_QuestionNO",
     "Select TA.*,TC.I_Distin From A TA,B TC Where TA.I_QuestionNo=TC.I_QuestionNO"},
    {"count_alias", "select count(*) as aa from tbl_ChoiceVice where I_QuestionNo=1",
     "select count(*) as aa from tbl_ChoiceVice where I_QuestionNo=1"},
    {"external", "insert into T select * from T in '/a b/u.mdb'",
     "insert into T select * from nv_ext0.\"T\""},
};

class Translations : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(Translations, RewriteTheOriginalDialect)
{
    EXPECT_EQ(Database::translate(QString::fromUtf8(GetParam().jet)),
              QString::fromUtf8(GetParam().sqlite));
}

INSTANTIATE_TEST_SUITE_P(Dialect, Translations, ::testing::ValuesIn(kTranslations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, MalformedFilesGiveErrorsNamingTheFile)
{
    // With no importer set, a file carrying the older format's header has no way to be read and
    // must be rejected.
    Database::setJetImporter(nullptr);
    QFile real(file);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // The real file from SetUp supplies the bytes for the cut-down copies below.
    const QByteArray whole = real.readAll();
    // 64 zero bytes carrying the text "Standard Jet DB" at offset 4.
    QByteArray jet(64, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    struct Case {
        const char* name;
        QString path;
        int number;
    };
    const Case cases[] = {
        {"missing", dir.filePath("missing.mdb"), err::DbCannotOpen},
        {"text_file", writeFile("notes.mdb", "just some text, not a database\n"),
         err::DbNotDatabase},
        {"empty_file", writeFile("empty.mdb", QByteArray()), err::DbNotDatabase},
        {"truncated", writeFile("truncated.mdb", whole.left(whole.size() / 2)), err::DbNotDatabase},
        {"header_only", writeFile("header.mdb", whole.left(100)), err::DbNotDatabase},
        {"random", writeFile("random.mdb", QByteArray(4096, '\x5a')), err::DbNotDatabase},
        {"folder", dir.path(), err::DbCannotOpen},
        {"jet_without_importer", writeFile("old.mdb", jet), err::DbNotDatabase},
    };
    for (const auto& c : cases) {
        const QString description =
            test::expectRunError([&] { Database::open(c.path); }, c.number, c.name);
        // Every description must hold the file name; for the folder case, that is the last part of
        // the temporary directory's path.
        EXPECT_TRUE(description.contains(QFileInfo(c.path).fileName()))
            << c.name << ": " << description.toStdString();
    }
}

TEST_F(DatabaseTest, LockedFileGivesErrorNamingIt)
{
    Database::setBusyTimeout(50);
    // The first option set to true makes this connection hold the file exclusively.
    auto holder = Database::open(file, {true, false, {}});
    const QString description =
        test::expectRunError([&] { Database::open(file)->openRecordset("tbl_account"); },
                             err::DbLocked, "opened a file held exclusively");
    EXPECT_TRUE(description.contains("analysis.mdb")) << description.toStdString();
    // Once the holder closes, the same open and read succeed with all 5 rows.
    holder->close();
    EXPECT_EQ(Database::open(file)->openRecordset("tbl_account")->recordCount(), 5);
    Database::setBusyTimeout(3000);
}

// A grading transaction reads before it writes. Another program holding the write lock for a
// moment is waited out, as an exclusive lock is, instead of failing the run at the first write.
TEST_F(DatabaseTest, TransactionWaitsOutAnotherWriter)
{
    auto graded = Database::open(file);
    test::OtherWriter other(file);
    // The other writer is set to finish once graded waits for it.
    other.finishWhenWaitedFor(*graded);
    graded->beginTransaction();
    EXPECT_EQ(graded->openRecordset("tbl_account")->recordCount(), 5);
    // The update must reach all 5 rows once the other writer has let go.
    EXPECT_EQ(graded->execute("update tbl_account set s_getscore = 1"), 5);
    graded->commit();
    // At least one wait shows the graded connection waited rather than failing at its first write.
    EXPECT_GE(other.waits(), 1);
    EXPECT_EQ(Database::open(file)
                  ->openRecordset("select * from tbl_account where s_getscore = 1")
                  ->recordCount(),
              5);
}

TEST_F(DatabaseTest, WriteLockHeldPastTheTimeOutIsReportedLockedNamingTheFile)
{
    Database::setBusyTimeout(50);
    auto graded = Database::open(file);
    test::OtherWriter other(file);
    // The other writer keeps the lock past the 50 ms timeout, so the update fails as locked.
    const QString description = test::expectRunError(
        [&] {
            graded->beginTransaction();
            graded->execute("update tbl_account set s_getscore = 1");
        },
        err::DbLocked, "wrote while another writer held the file");
    EXPECT_TRUE(description.contains("locked")) << description.toStdString();
    EXPECT_TRUE(description.contains("analysis.mdb")) << description.toStdString();
    Database::setBusyTimeout(3000);
}

TEST_F(DatabaseTest, CreateRefusesAnExistingFile)
{
    // The try block fails the test if create returns; the catch requires the description to name
    // the existing file.
    try {
        Database::create(file);
        ADD_FAILURE() << "overwrote a database";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.description().contains("analysis.mdb"));
    }
}

// A value written through a record set reads back as the file stores it, converted by the
// column's type, whether it is read right after the update or after moving away and back.
struct StoredFormCase {
    const char* name;
    const char* column;
    // The value handed to setValue, of a type other than the column's.
    QVariant written;
    // The type the read value must have after the column's type has converted it.
    QMetaType::Type storedType;
    const char* storedText;
};

// S_GetScore is REAL, C_StudentID is TEXT and I_RecNo is INTEGER in TBL_ACCOUNT, giving Double,
// QString and LongLong.
const StoredFormCase kStoredForms[] = {
    {"text_into_real", "S_GetScore", QVariant(QStringLiteral("2")), QMetaType::Double, "2"},
    {"number_into_text", "C_StudentID", QVariant(12), QMetaType::QString, "12"},
    {"text_into_integer", "I_RecNo", QVariant(QStringLiteral("7")), QMetaType::LongLong, "7"},
};

class StoredForms : public DatabaseTest, public ::testing::WithParamInterface<StoredFormCase> {};

TEST_P(StoredForms, ReadBackAsTheFileStoresThem)
{
    const StoredFormCase& c = GetParam();
    auto db = Database::open(file);
    auto acc = db->openRecordset("select * from tbl_account");
    acc->edit();
    acc->setValue(c.column, c.written);
    acc->update();
    // The first row is checked right after update, without moving.
    EXPECT_EQ(acc->value(c.column).typeId(), int(c.storedType));
    EXPECT_EQ(acc->text(c.column), c.storedText);

    // The second row is written, then the walk goes to the third, back to the first and on to the
    // second, so the value is read again after moving away and back.
    acc->moveNext();
    acc->edit();
    acc->setValue(c.column, c.written);
    acc->update();
    acc->moveNext();
    acc->moveFirst();
    acc->moveNext();
    EXPECT_EQ(acc->value(c.column).typeId(), int(c.storedType));
    EXPECT_EQ(acc->text(c.column), c.storedText);
}

INSTANTIATE_TEST_SUITE_P(Columns, StoredForms, ::testing::ValuesIn(kStoredForms),
                         [](const auto& info) { return std::string(info.param.name); });

// A statement the connection has prepared before still reads the table as it is now.
TEST_F(DatabaseTest, RepeatedStatementsSeeTablesChangedInBetween)
{
    auto db = Database::open(file);
    const QString query = "select * from tbl_paper";
    // tbl_paper starts with one column.
    EXPECT_EQ(db->openRecordset(query)->fieldNames().size(), 1);
    db->addField("tbl_paper", "c_added", FieldType::Text);
    db->execute("update tbl_paper set c_added = 'new'");
    auto again = db->openRecordset(query);
    // The same query text must see the added column and its new value.
    EXPECT_EQ(again->fieldNames().size(), 2);
    EXPECT_EQ(again->text("c_added"), "new");

    db->execute("drop table tbl_paper");
    // Once the table is dropped, the same query is a run error.
    EXPECT_THROW(db->openRecordset(query), RunError);
    // A new tbl_paper with another column is read by the same text.
    db->execute("create table tbl_paper (x integer)");
    db->execute("insert into tbl_paper values (3)");
    EXPECT_EQ(db->openRecordset(query)->text("x"), "3");
}

// The same statement open twice at once (a record set inside a walk over the same query) gives
// two independent walks.
TEST_F(DatabaseTest, SameStatementOpenTwiceWalksIndependently)
{
    auto db = Database::open(file);
    const QString query = "select * from tbl_analysispaper";
    int pairs = 0;
    for (auto outer = db->openRecordset(query); !outer->eof(); outer->moveNext())
        for (auto inner = db->openRecordset(query); !inner->eof(); inner->moveNext())
            ++pairs;
    // Each of the 5 outer rows walks all 5 inner rows, giving 5 times 5; neither walk moves the
    // other.
    EXPECT_EQ(pairs, 25);
}

} // namespace
