// The question-order working copies as the grading pass leaves them: ls_title, ls_choicevice and
// ls_analysispaper with the paper's own numbers and letters, kept as they are on a regrade.
#include "data/schema.h"
#include "grading/question_order.h"
#include "platform/database.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "support/other_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

class QuestionOrderTest : public ::testing::Test {
protected:
    // Uses the program's own schema for both files. The rows are inserted out of order on purpose.
    void SetUp() override
    {
        bank = Database::create(dir.filePath(QStringLiteral("pbase.mdb")));
        analysis = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
        createSchema(*bank, SchemaKind::Bank);
        createSchema(*analysis, SchemaKind::Analysis);
        // Type 1: questions 1 and 2 with options (question 2's stored C, A, B); type 26:
        // question 3 without options; type 5: question 4 with no text in the bank.
        runSqlScript(
            *bank,
            QStringLiteral(
                "insert into tbl_Title (I_QuestionNo, I_TypeID, I_Distin, M_Title) values"
                " (2, 1, 1, 'q2'), (1, 1, 1, 'q1'), (3, 26, 2, 'q3');"
                "insert into tbl_ChoiceVice (I_QuestionNo, C_ChoiceAnswer, M_AnswerCont) values"
                " (1, 'A', 'a'), (1, 'B', 'b'), (2, 'C', 'c'), (2, 'A', 'a'), (2, 'B', 'b');"),
            "bank");
        // Question 4 (type 5) has no row in tbl_Title, so it has no text in the bank.
        runSqlScript(
            *analysis,
            QStringLiteral(
                "insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, S_Score, M_TopicAns) values"
                " (1, 1, 2, '1'), (2, 1, 2, '4'), (3, 26, 2, 'x'), (4, 5, 10, 'conv');"),
            "analysis");
    }

    // What the grading pass does before grading: every type of the paper, every level of the bank.
    int orderPass()
    {
        // Returns how many builds ran. A build runs only when CheckOrderTables reports the copies
        // for that level and type incomplete. Here that is three paper types (1, 26, 5) times two
        // bank levels (1, 2), so six checks.
        int built = 0;
        auto types = analysis->openRecordset(
            QStringLiteral("select distinct I_TypeID from tbl_AnalysisPaper"));
        for (; !types->eof(); types->moveNext()) {
            const int16_t type = CInt(types->value(QStringLiteral("I_TypeID")));
            auto levels =
                bank->openRecordset(QStringLiteral("select distinct I_Distin from tbl_Title"));
            for (; !levels->eof(); levels->moveNext()) {
                const int32_t level = CLng(levels->value(QStringLiteral("I_Distin")));
                if (!order.CheckOrderTables(level, type, *bank, *analysis)) {
                    order.BuildQuestionOrder(level, type, *bank, *analysis);
                    ++built;
                }
            }
        }
        return built;
    }

    // Shows each row as lower-case "field=value" pairs, with NULL printed as "<null>", so rows can
    // be compared as text.
    QStringList dump(Database& db, const QString& sql)
    {
        QStringList out;
        auto rows = db.openRecordset(sql);
        for (; !rows->eof(); rows->moveNext()) {
            QStringList cells;
            for (const QString& f : rows->fieldNames())
                cells << f.toLower() + QLatin1Char('=')
                        + (rows->isNull(f) ? QStringLiteral("<null>") : rows->text(f));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    // All three copies in a fixed order, so two passes can be compared for every value.
    QStringList everything()
    {
        return dump(*bank, QStringLiteral("select * from ls_title order by i_questionno"))
            + dump(*bank,
                   QStringLiteral(
                       "select * from ls_choicevice order by i_questionno, c_choiceanswer"))
            + dump(*analysis,
                   QStringLiteral("select * from ls_analysispaper order by i_questionno"));
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> bank, analysis;
    QuestionOrder order;
};

TEST_F(QuestionOrderTest, FirstRunCreatesCopiesWithThePapersOwnOrder)
{
    orderPass();
    ASSERT_TRUE(bank->tableExists(QStringLiteral("ls_title")));
    ASSERT_TRUE(bank->tableExists(QStringLiteral("ls_choicevice")));
    ASSERT_TRUE(analysis->tableExists(QStringLiteral("ls_analysispaper")));

    auto titles =
        bank->openRecordset(QStringLiteral("select * from ls_title order by i_questionno"));
    ASSERT_EQ(titles->recordCount(), 3);
    for (; !titles->eof(); titles->moveNext())
        EXPECT_EQ(titles->text(QStringLiteral("i_newno")),
                  titles->text(QStringLiteral("i_questionno")));

    auto options = bank->openRecordset(QStringLiteral("select * from ls_choicevice"));
    ASSERT_EQ(options->recordCount(), 5);
    for (; !options->eof(); options->moveNext())
        EXPECT_EQ(options->text(QStringLiteral("c_newanswer")),
                  options->text(QStringLiteral("c_choiceanswer")));

    // Every question with a text in the bank has its number; question 4 has none and stays Null.
    EXPECT_EQ(dump(*analysis,
                   QStringLiteral(
                       "select i_questionno, i_newno from ls_analysispaper order by i_questionno")),
              QStringList({"i_questionno=1 i_newno=1", "i_questionno=2 i_newno=2",
                           "i_questionno=3 i_newno=3", "i_questionno=4 i_newno=<null>"}));
}

TEST_F(QuestionOrderTest, SecondRunChangesNothing)
{
    // The first pass has to build something; the second must find everything complete and build
    // nothing.
    EXPECT_GT(orderPass(), 0);
    const QStringList before = everything();
    EXPECT_EQ(orderPass(), 0);
    EXPECT_EQ(everything(), before);
}

TEST_F(QuestionOrderTest, TypeWithoutQuestionTextsIsCompleteAfterTheFirstRun)
{
    // Type 5 has no title rows, so its copies are incomplete before the first build.
    EXPECT_FALSE(order.CheckOrderTables(1, 5, *bank, *analysis));
    order.BuildQuestionOrder(1, 5, *bank, *analysis);
    // Nothing is found to order, yet CheckOrderTables then reports type 5 complete, while type 1
    // remains unbuilt.
    EXPECT_TRUE(order.orderTable().isEmpty());
    EXPECT_TRUE(order.CheckOrderTables(1, 5, *bank, *analysis));
    EXPECT_FALSE(order.CheckOrderTables(1, 1, *bank, *analysis));
}

// Extra scripts run after SetUp to leave copies from an earlier run behind. An empty script
// creates nothing in that file.
struct LeftOver {
    const char* name;
    const char* bankSql;
    const char* analysisSql;
};

class LeftOverCopies : public QuestionOrderTest, public ::testing::WithParamInterface<LeftOver> {};

// The pass has to add any missing numbering column and fill numbers into the leftover copies,
// including a column that exists but holds only NULL.
TEST_P(LeftOverCopies, GetTheirColumnAndNumbers)
{
    runSqlScript(*bank, QString::fromUtf8(GetParam().bankSql), "bank");
    runSqlScript(*analysis, QString::fromUtf8(GetParam().analysisSql), "analysis");
    orderPass();
    EXPECT_TRUE(bank->fieldExists(QStringLiteral("ls_title"), QStringLiteral("i_newno")));
    EXPECT_TRUE(bank->fieldExists(QStringLiteral("ls_choicevice"), QStringLiteral("c_newanswer")));
    EXPECT_TRUE(
        analysis->fieldExists(QStringLiteral("ls_analysispaper"), QStringLiteral("i_newno")));
    EXPECT_EQ(dump(*bank, QStringLiteral("select i_newno from ls_title order by i_questionno")),
              QStringList({"i_newno=1", "i_newno=2", "i_newno=3"}));
    EXPECT_EQ(dump(*bank,
                   QStringLiteral("select c_newanswer from ls_choicevice where i_questionno=2 "
                                  "order by c_choiceanswer")),
              QStringList({"c_newanswer=A", "c_newanswer=B", "c_newanswer=C"}));
    EXPECT_EQ(dump(*analysis,
                   QStringLiteral("select i_newno from ls_analysispaper where i_questionno=2")),
              QStringList({"i_newno=2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, LeftOverCopies,
    ::testing::Values(
        LeftOver{"title_without_column", "create table ls_title as select * from tbl_title;", ""},
        LeftOver{"all_without_columns",
                 "create table ls_title as select * from tbl_title;"
                 "create table ls_choicevice as select * from tbl_choicevice;",
                 "create table ls_analysispaper as select * from tbl_analysispaper;"},
        LeftOver{"title_with_empty_numbers",
                 "create table ls_title as select *, null as i_newno from tbl_title;", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestionOrderTest, OptionLettersStoredOutOfOrderAreSorted)
{
    // Only type 1 is built, so the order table holds questions 1 and 2.
    order.BuildQuestionOrder(1, 1, *bank, *analysis);
    order.readOptionLetters(*bank);
    ASSERT_EQ(order.orderTable().size(), 2);
    for (const auto& e : order.orderTable())
        EXPECT_EQ(order.letters(e.oldNo),
                  e.oldNo == 2 ? QStringLiteral("ABC") : QStringLiteral("AB"));
}

TEST_F(QuestionOrderTest, LookupsOfTheOrderTable)
{
    order.BuildQuestionOrder(1, 1, *bank, *analysis);
    order.readOptionLetters(*bank);
    // The display numbers equal the question numbers, so each flag gives the same value back. An
    // unknown question 9 gives an invalid QVariant.
    EXPECT_EQ(order.GetNoValue(2, true), QVariant(2));
    EXPECT_EQ(order.GetNoValue(1, false), QVariant(1));
    EXPECT_FALSE(order.GetNoValue(9, true).isValid());
    EXPECT_EQ(order.GetAnswerValue(2, QStringLiteral("C"), true), "C");
    EXPECT_EQ(order.GetAnswerValue(2, QStringLiteral("B"), false), "B");
    // An empty string is returned for a letter that is not among question 2's options, for an
    // unknown question, and for an empty letter.
    EXPECT_EQ(order.GetAnswerValue(2, QStringLiteral("D"), true), "");
    EXPECT_EQ(order.GetAnswerValue(9, QStringLiteral("A"), true), "");
    EXPECT_EQ(order.GetAnswerValue(2, QString(), true), "");
}

TEST_F(QuestionOrderTest, BankWithoutQuestionTableRaises)
{
    // With the title table dropped, the build raises RunError.
    bank->execute(QStringLiteral("drop table tbl_Title"));
    EXPECT_THROW(order.BuildQuestionOrder(1, 1, *bank, *analysis), RunError);
}

// Another program holds the grading database's write lock past the busy time-out: the error says
// the database is locked and names it, instead of a missing working copy later on.
TEST_F(QuestionOrderTest, DatabaseLockedByAnotherProgramIsReportedAsLocked)
{
    // The busy time-out is set before the file is reopened so that the new connection waits only
    // 50 ms.
    Database::setBusyTimeout(50);
    const QString file = analysis->path();
    // Closes the fixture's connection before opening the file again.
    analysis.reset();
    analysis = Database::open(file); // waits 50 ms for a lock
    test::OtherWriter other(file);
    try {
        orderPass();
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        // The error number says the database is locked, and the description names the file. It
        // does not mention the working copy.
        EXPECT_EQ(e.number(), err::DbLocked) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("analysis.mdb")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("ls_analysispaper'")))
            << e.description().toStdString();
    }
    // Frees the lock and puts the time-out back to 3000 ms for the tests that follow.
    other.release();
    Database::setBusyTimeout(3000);
}

// A paper made by others: names in other letter case, numbers stored as text, extra columns.
TEST(QuestionOrderForeign, PaperMadeByOthersGetsItsCopies)
{
    QTemporaryDir dir;
    auto bank = Database::create(dir.filePath(QStringLiteral("pbase.mdb")));
    auto analysis = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
    // Table and column names use other letter case, numbers are varchar, and extra columns (ID,
    // NOTE, EXTRA) are present.
    runSqlScript(
        *bank,
        QStringLiteral("create table TBL_TITLE (ID integer, I_QUESTIONNO varchar(10), I_TYPEID "
                       "varchar(10), I_DISTIN varchar(2), M_TITLE text);"
                       "insert into TBL_TITLE values (1, '12', '1', '1', 't');"
                       "create table Tbl_ChoiceVice (I_QUESTIONNO varchar(10), C_CHOICEANSWER "
                       "varchar(1), NOTE text);"
                       "insert into Tbl_ChoiceVice values ('12', 'B', 'x'), ('12', 'a', 'y');"),
        "bank");
    runSqlScript(*analysis,
                 QStringLiteral("create table TBL_ANALYSISPAPER (I_QUESTIONNO varchar(10), "
                                "I_TYPEID varchar(10), S_SCORE varchar(10), EXTRA blob);"
                                "insert into TBL_ANALYSISPAPER values ('12', '1', '2', null);"),
                 "analysis");
    QuestionOrder order;
    ASSERT_FALSE(order.CheckOrderTables(1, 1, *bank, *analysis));
    order.BuildQuestionOrder(1, 1, *bank, *analysis);
    EXPECT_TRUE(order.CheckOrderTables(1, 1, *bank, *analysis));
    ASSERT_EQ(order.orderTable().size(), 1);
    // The letters are sorted by character code, so upper-case "B" comes before lower-case "a".
    EXPECT_EQ(order.letters(order.orderTable().first().oldNo),
              "Ba"); // by character code: "B" before "a"
    auto title = bank->openRecordset(QStringLiteral("select * from ls_title"));
    // The text number '12' keeps 12 as its display number.
    EXPECT_EQ(title->value(QStringLiteral("i_newno")).toInt(), 12);
    auto options = bank->openRecordset(QStringLiteral("select * from ls_choicevice"));
    for (; !options->eof(); options->moveNext())
        EXPECT_EQ(options->text(QStringLiteral("c_newanswer")),
                  options->text(QStringLiteral("c_choiceanswer")));
    auto paper = analysis->openRecordset(QStringLiteral("select * from ls_analysispaper"));
    EXPECT_EQ(paper->value(QStringLiteral("i_newno")).toInt(), 12);
}

// A text and the result expected from str_order.
struct OrderCase {
    const char* name;
    QString text;
    QString sorted;
};

class StrOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StrOrder, SortsByCharacterCode) { EXPECT_EQ(str_order(GetParam().text), GetParam().sorted); }

// Repeated characters are kept ("BAB" gives "ABB"), and upper case sorts before lower case ("aB"
// gives "Ba").
INSTANTIATE_TEST_SUITE_P(Texts, StrOrder,
                         ::testing::Values(OrderCase{"empty", "", ""}, OrderCase{"one", "A", "A"},
                                           OrderCase{"reversed", "DCBA", "ABCD"},
                                           OrderCase{"stored_cab", "CAB", "ABC"},
                                           OrderCase{"lower_after_upper", "aB", "Ba"},
                                           OrderCase{"repeated", "BAB", "ABB"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
