// Copies the order build makes itself are written with their display numbers and letters as they
// are made; copies found already made get them by the set or row-by-row writes. Both ways must
// leave the same tables, definitions included, whatever the paper stores.
#include "data/schema.h"
#include "grading/question_order.h"
#include "platform/database.h"
#include "platform/run_error.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// One paper shape: a name plus a SQL script for each of the two database files.
struct Paper {
    const char* name;
    const char* bank;     // tbl_Title (I_QuestionNo, I_TypeID, I_Distin), tbl_ChoiceVice
    const char* analysis; // tbl_AnalysisPaper
};

// Types 1 and 2 are built, in that order, as a grading pass builds them.
const char* const kWholeBank =
    "create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER, "
    "M_Title TEXT);"
    "create table tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer TEXT, M_AnswerCont TEXT);"
    "insert into tbl_Title values (2, 1, 1, 'b'), (1, 1, 1, 'a'), (3, 2, 1, 'c'), (5, 3, 1, 'e');"
    "insert into tbl_ChoiceVice values (1, 'B', 'x'), (1, 'A', 'y'), (2, 'Cx', null), "
    "(2, '', null), (2, null, null), (3, 'D', null), (null, 'E', null), (5, 'F', null), "
    "(9, 'G', null), (2, 7, null);";

// Each entry stores the paper differently. The variations are a unique or repeated or NULL
// question number, a unique index over two columns or a partial one, numbers as text or with a
// fraction, an option stored as a decimal, a question number without a declared type, and no
// question of type 1. Every variation must give the same copies whichever way they are made.
const Paper kPapers[] = {
    {"whole_numbers_unique_paper", kWholeBank,
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER NOT NULL UNIQUE, I_TypeID INTEGER, "
     "S_Score NUMERIC);"
     "insert into tbl_AnalysisPaper values (2, 1, 5), (1, 1, 5), (3, 2, 5), (7, 1, 5);"},
    {"type_numbers_with_a_gap",
     "create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER);"
     "create table tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer TEXT);"
     "insert into tbl_Title values (1, 1, 1), (4, 1, 1), (3, 2, 1);"
     "insert into tbl_ChoiceVice values (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D');",
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values (1, 1), (2, 2), (3, 2), (4, 1), (5, 1);"},
    {"whole_numbers_repeated_paper_rows", kWholeBank,
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER, I_TypeID INTEGER, S_Score NUMERIC);"
     "insert into tbl_AnalysisPaper values (2, 1, 5), (1, 1, 5), (3, 2, 5), (2, 1, 6), "
     "(null, 1, 1), (null, 1, 2);"},
    {"unique_paper_with_empty_numbers", kWholeBank,
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values (null, 1), (1, 1), (null, 2), (2, 1), (3, 2);"},
    {"unique_index_of_two_columns", kWholeBank,
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER, I_TypeID INTEGER);"
     "create unique index both on tbl_AnalysisPaper (I_QuestionNo, I_TypeID);"
     "insert into tbl_AnalysisPaper values (2, 1), (2, 2), (1, 1), (3, 2);"},
    {"partial_unique_index", kWholeBank,
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER, I_TypeID INTEGER);"
     "create unique index some on tbl_AnalysisPaper (I_QuestionNo) where I_TypeID = 2;"
     "insert into tbl_AnalysisPaper values (2, 1), (2, 1), (1, 1), (3, 2);"},
    {"numbers_as_text",
     "create table tbl_Title (I_QuestionNo TEXT, I_TypeID INTEGER, I_Distin INTEGER);"
     "create table tbl_ChoiceVice (I_QuestionNo TEXT, C_ChoiceAnswer TEXT);"
     "insert into tbl_Title values ('2', 1, 1), ('1', 1, 1), ('3', 2, 1);"
     "insert into tbl_ChoiceVice values ('1', 'B'), ('1', 'A'), ('2', 'C'), ('3', 'D');",
     "create table tbl_AnalysisPaper (I_QuestionNo TEXT UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values ('1', 1), ('2', 1), ('3', 2);"},
    {"title_number_with_a_fraction",
     "create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER);"
     "create table tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer TEXT);"
     "insert into tbl_Title values (2, 1, 1), (1.6, 1, 1), (3, 2, 1);"
     "insert into tbl_ChoiceVice values (1, 'B'), (2, 'A'), (2, 'C'), (3, 'D');",
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values (1, 1), (2, 1), (3, 2);"},
    {"option_letter_stored_as_a_decimal",
     "create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER);"
     "create table tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer);"
     "insert into tbl_Title values (2, 1, 1), (1, 1, 1), (3, 2, 1);"
     "insert into tbl_ChoiceVice values (1, 'B'), (2, 2.5), (2, 'C'), (3, 'D');",
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values (1, 1), (2, 1), (3, 2);"},
    {"paper_number_as_text",
     "create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER);"
     "create table tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer TEXT);"
     "insert into tbl_Title values (2, 1, 1), (1, 1, 1), (3, 2, 1);"
     "insert into tbl_ChoiceVice values (1, 'B'), (2, 'C'), (3, 'D');",
     "create table tbl_AnalysisPaper (I_QuestionNo UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values (1, 1), ('2', 1), (3, 2);"},
    {"no_question_of_the_first_type",
     "create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER, I_Distin INTEGER);"
     "create table tbl_ChoiceVice (I_QuestionNo INTEGER, C_ChoiceAnswer TEXT);"
     "insert into tbl_Title values (3, 2, 1), (4, 2, 1);"
     "insert into tbl_ChoiceVice values (3, 'B'), (4, 'C');",
     "create table tbl_AnalysisPaper (I_QuestionNo INTEGER UNIQUE, I_TypeID INTEGER);"
     "insert into tbl_AnalysisPaper values (3, 2), (4, 2);"},
};

// Each test makes two folders from the same scripts. In one the build makes the copies; in the
// other the copies are prepared beforehand and the build only writes into them.
class OrderCopies : public ::testing::TestWithParam<Paper> {
protected:
    struct Files {
        std::unique_ptr<Database> bank, analysis;
    };

    // Creates a folder in the temporary directory holding new pbase.mdb and analysis.mdb files and
    // runs the parameter's scripts on them. Each call therefore starts from the same contents.
    Files paper(const QString& folder)
    {
        QDir().mkpath(dir.filePath(folder));
        Files f{Database::create(dir.filePath(folder + QStringLiteral("/pbase.mdb"))),
                Database::create(dir.filePath(folder + QStringLiteral("/analysis.mdb")))};
        runSqlScript(*f.bank, QString::fromUtf8(GetParam().bank), "bank");
        runSqlScript(*f.analysis, QString::fromUtf8(GetParam().analysis), "analysis");
        return f;
    }

    // Builds level 1 of type 1 and then type 2 with a single QuestionOrder, in the same order a
    // grading pass uses.
    static void buildTypes(Files& f)
    {
        QuestionOrder order;
        for (int type : {1, 2})
            order.BuildQuestionOrder(1, type, *f.bank, *f.analysis);
    }

    // Each copy's definition and its rows in stored order, every value with its storage class.
    static QStringList contents(Database& db, const QStringList& tables)
    {
        QStringList out;
        for (const QString& table : tables) {
            out << db.openRecordset(
                         QStringLiteral("select sql from sqlite_master where name='%1'").arg(table))
                       ->text("sql");
            const QStringList fields = db.fieldNames(table);
            QStringList cells;
            for (const QString& f : fields)
                cells << QStringLiteral("quote([%1])").arg(f);
            for (auto rows = db.openRecordset(QStringLiteral("select %1 from %2 order by rowid")
                                                  .arg(cells.join(u','), table));
                 !rows->eof(); rows->moveNext()) {
                QStringList row;
                for (int i = 0; i < fields.size(); ++i)
                    row << rows->value(i).toString();
                out << row.join(u' ');
            }
        }
        return out;
    }

    QTemporaryDir dir;
};

TEST_P(OrderCopies, MadeByTheBuildEqualCopiesFoundMade)
{
    Files made = paper(QStringLiteral("made"));
    buildTypes(made);

    // Copies made by an earlier run that stopped before writing any number: copied, then given
    // their columns.
    Files found = paper(QStringLiteral("found"));
    // Copies each table in question-number order and then adds the numbering columns. No number is
    // written yet, as happens when an earlier run stopped at that point.
    found.bank->execute(
        QStringLiteral("select * into ls_title from tbl_title order by i_questionno"));
    found.bank->execute(
        QStringLiteral("select * into ls_choicevice from tbl_choicevice order by i_questionno"));
    found.analysis->execute(QStringLiteral(
        "select * into ls_analysispaper from tbl_analysispaper order by i_questionno"));
    // Definitions are compared, so these added columns must end up declared just like the ones the
    // build adds to the copies it makes itself.
    found.bank->addField(QStringLiteral("ls_title"), QStringLiteral("i_newno"), FieldType::Long);
    found.bank->addField(QStringLiteral("ls_choicevice"), QStringLiteral("c_newanswer"),
                         FieldType::Text);
    found.analysis->addField(QStringLiteral("ls_analysispaper"), QStringLiteral("i_newno"),
                             FieldType::Long);
    // On these existing copies the build has to write the display numbers and letters, either as a
    // set or row by row.
    buildTypes(found);

    const QStringList bankTables{QStringLiteral("ls_title"), QStringLiteral("ls_choicevice")};
    const QStringList paperTables{QStringLiteral("ls_analysispaper")};
    // Compares bank copies and paper copy separately, each with its definition and every stored
    // value.
    EXPECT_EQ(contents(*made.bank, bankTables), contents(*found.bank, bankTables));
    EXPECT_EQ(contents(*made.analysis, paperTables), contents(*found.analysis, paperTables));
    // The display numbers were written: the build did not leave the copies as they were made.
    EXPECT_TRUE(
        made.bank->hasRows(QStringLiteral("select 1 from ls_title where i_newno is not null")));
}

// An option number the program cannot read stops the build after the bank's copies are made; the
// paper's copy is made too, so a second run finds the same three copies.
TEST(OrderCopiesStopped, BuildStoppedByAnUnreadableOptionLeavesEveryCopyMade)
{
    // The bank has question 1 of type 1, and its option rows include a question number 'one' that
    // a number cannot be read from.
    QTemporaryDir dir;
    auto bank = Database::create(dir.filePath(QStringLiteral("pbase.mdb")));
    auto analysis = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
    runSqlScript(*bank,
                 QStringLiteral("create table tbl_Title (I_QuestionNo INTEGER, I_TypeID INTEGER);"
                                "create table tbl_ChoiceVice (I_QuestionNo INTEGER, "
                                "C_ChoiceAnswer TEXT);"
                                "insert into tbl_Title values (1, 1);"
                                "insert into tbl_ChoiceVice values (1, 'A'), ('one', 'B');"),
                 "bank");
    runSqlScript(*analysis,
                 QStringLiteral("create table tbl_AnalysisPaper (I_QuestionNo INTEGER UNIQUE, "
                                "I_TypeID INTEGER);"
                                "insert into tbl_AnalysisPaper values (1, 1);"),
                 "analysis");
    QuestionOrder order;
    // The build raises RunError on the unreadable option number.
    EXPECT_THROW(order.BuildQuestionOrder(1, 1, *bank, *analysis), RunError);
    // All three copies still have their numbering columns after the failure, so a second run finds
    // them made.
    EXPECT_TRUE(bank->fieldExists(QStringLiteral("ls_title"), QStringLiteral("i_newno")));
    EXPECT_TRUE(bank->fieldExists(QStringLiteral("ls_choicevice"), QStringLiteral("c_newanswer")));
    EXPECT_TRUE(
        analysis->fieldExists(QStringLiteral("ls_analysispaper"), QStringLiteral("i_newno")));
    // Question 1's paper row has no display number, so the build stopped before writing any.
    EXPECT_TRUE(analysis->hasRows(
        QStringLiteral("select 1 from ls_analysispaper where i_questionno=1 and i_newno is null")));
}

INSTANTIATE_TEST_SUITE_P(Papers, OrderCopies, ::testing::ValuesIn(kPapers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
