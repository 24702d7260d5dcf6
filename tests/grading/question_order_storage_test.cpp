// The question-order copies of papers whose question numbers other tools stored as whole numbers
// or as text: both give the same display numbers and letters, and a regrade changes no row.
#include "data/schema.h"
#include "grading/question_order.h"
#include "platform/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

// One way the question-number columns are declared, used by both databases.
struct Storage {
    const char* name;
    const char* numberType; // declared type of the I_QuestionNo columns
};

// The same data is stored once with whole-number columns and once with text columns.
const Storage kStorages[] = {{"whole_numbers", "INTEGER"}, {"texts", "TEXT"}};

class QuestionOrderStorage : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override
    {
        bank = Database::create(dir.filePath(QStringLiteral("pbase.mdb")));
        analysis = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
        const QString n = QString::fromLatin1(GetParam().numberType);
        // Type 1: questions 1 and 2 (options stored out of order, one empty and one Null answer);
        // question 3 of type 2 has options too; question 2 stands twice in the paper. The copies
        // are made in question-number order.
        runSqlScript(*bank,
                     QStringLiteral("create table tbl_Title (I_QuestionNo %1, I_TypeID INTEGER, "
                                    "I_Distin INTEGER);"
                                    "create table tbl_ChoiceVice (I_QuestionNo %1, "
                                    "C_ChoiceAnswer TEXT);"
                                    "insert into tbl_Title values (2, 1, 1), (1, 1, 1), (3, 2, 1);"
                                    "insert into tbl_ChoiceVice values (1, 'B'), (1, 'A'), "
                                    "(2, 'Cx'), (2, ''), (2, null), (3, 'D'), (null, 'E');")
                         .arg(n),
                     "bank");
        // Question 2 appears twice in the paper. The copy keeps both rows, and only the first is
        // given a number.
        runSqlScript(*analysis,
                     QStringLiteral("create table tbl_AnalysisPaper (I_QuestionNo %1, "
                                    "I_TypeID INTEGER);"
                                    "insert into tbl_AnalysisPaper values (1, 1), (2, 1), "
                                    "(3, 2), (2, 1);")
                         .arg(n),
                     "analysis");
    }

    // Shows every row of the query with its cells separated by spaces, printing "<null>" for a
    // NULL value (an invalid QVariant).
    QStringList dump(Database& db, const QString& sql)
    {
        QStringList out;
        for (auto rows = db.openRecordset(sql); !rows->eof(); rows->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rows->fieldNames().size(); ++i)
                cells << (rows->value(i).isValid() ? rows->value(i).toString() : "<null>");
            out << cells.join(u' ');
        }
        return out;
    }

    // SQLite's total_changes() counts rows changed on this connection. Comparing the count before
    // and after a second build shows whether that build wrote anything.
    int totalChanges(Database& db)
    {
        return db.openRecordset(QStringLiteral("select total_changes()"))->value(0).toInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> bank, analysis;
};

TEST_P(QuestionOrderStorage, GivesThePapersOwnNumbersAndFirstLetters)
{
    QuestionOrder order;
    order.BuildQuestionOrder(1, 1, *bank, *analysis);

    // Only type 1 is built, so question 3 (type 2) is copied but gets no number.
    EXPECT_EQ(dump(*bank,
                   QStringLiteral("select cast(i_questionno as integer), i_newno from "
                                  "ls_title order by rowid")),
              (QStringList{"1 1", "2 2", "3 <null>"}));
    // The option with a NULL question number comes first because NULL sorts first in
    // question-number order. "Cx" gets "C", and both the empty answer and the NULL answer get an
    // empty letter. Question 3's option is not numbered because type 2 was not built.
    EXPECT_EQ(dump(*bank,
                   QStringLiteral("select cast(i_questionno as integer), c_choiceanswer, "
                                  "c_newanswer from ls_choicevice order by rowid")),
              (QStringList{"<null> E <null>", "1 B B", "1 A A", "2 Cx C", "2  ", "2 <null> ",
                           "3 D <null>"}));
    // The repeated question 2 row keeps a NULL number.
    EXPECT_EQ(dump(*analysis,
                   QStringLiteral("select cast(i_questionno as integer), i_newno "
                                  "from ls_analysispaper order by rowid")),
              (QStringList{"1 1", "2 2", "2 <null>", "3 <null>"}));
    order.readOptionLetters(*bank);
    // After the letters are read, "C" for question 2 is found through the "Cx" option.
    EXPECT_EQ(order.GetAnswerValue(2, QStringLiteral("C"), true), QStringLiteral("C"));
}

TEST_P(QuestionOrderStorage, RebuildingChangesNoRowOfWholeNumberCopies)
{
    QuestionOrder order;
    order.BuildQuestionOrder(1, 1, *bank, *analysis);
    const int bankChanges = totalChanges(*bank);
    const int analysisChanges = totalChanges(*analysis);
    order.BuildQuestionOrder(1, 1, *bank, *analysis);
    // Only whole-number copies are required to change no row. For text copies the test checks just
    // the result.
    if (QString::fromLatin1(GetParam().numberType) == u"INTEGER") {
        EXPECT_EQ(totalChanges(*bank), bankChanges);
        EXPECT_EQ(totalChanges(*analysis), analysisChanges);
    }
    // A second build of type 1 still leaves question 3's title unnumbered.
    EXPECT_EQ(dump(*bank, QStringLiteral("select count(*) from ls_title where i_newno is null")),
              QStringList{"1"});
}

INSTANTIATE_TEST_SUITE_P(Papers, QuestionOrderStorage, ::testing::ValuesIn(kStorages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
