// The obtained score of a level over the types of tbl_QuestionType, on sheets whose type numbers are
// stored as whole numbers, as texts, or missing: each gives the sum of its own level's rows.
#include "data/score_cipher.h"
#include "grading/score_totals.h"
#include "platform/database.h"
#include "run/logs.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

struct TotalCase {
    const char* name;
    const char* typeColumn; // declared type of tbl_Account.I_TypeID
    const char* rows;       // tbl_Account (I_TypeID, I_Distin, S_GetScore)
    int level;
    float total;
    const char* emptyLevels; // what the totals add to the empty levels
};

const TotalCase kTotals[] = {
    {"whole_numbers", "INTEGER", "(1,1,2),(2,1,3.5),(3,2,7),(2,1,1)", 1, 6.5F, ""},
    {"other_level", "INTEGER", "(1,1,2),(2,1,3.5),(3,2,7)", 2, 7, ""},
    {"type_not_in_the_type_list", "INTEGER", "(1,1,2),(9,1,100)", 1, 2, ""},
    {"missing_type_numbers", "INTEGER", "(1,1,2),(null,1,100)", 1, 2, ""},
    {"texts", "TEXT", "('1',1,2),('2',1,3.5),('3',2,7),('2',1,1)", 1, 6.5F, ""},
    {"no_affinity", "", "('1',1,2),(2,1,3.5),(2.0,1,1)", 1, 4.5F, ""},
    {"empty_level", "INTEGER", "(1,1,2)", 2, 0, "222"}, // once for each type
    {"level_of_missing_types_only", "INTEGER", "(null,2,5)", 2, 0, ""},
    {"whole_scores", "INTEGER", "(1,1,2),(2,1,3),(1,1,4),(3,2,7),(2,1,-1),(1,1,0)", 1, 8, ""},
    {"whole_scores_as_texts", "INTEGER", "(1,1,'2'),(2,1,'3'),(1,1,' 4')", 1, 9, ""},
    {"whole_and_fractional_scores", "INTEGER", "(1,1,2),(1,1,0.25),(2,1,1)", 1, 3.25F, ""},
    // Beyond 2^24 single precision rounds each addition, as the program always added.
    {"large_whole_scores", "INTEGER",
     "(1,1,16777216),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),"
     "(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1),(1,1,1)",
     1, 16777216, ""},
};

// A grading database in a temporary folder, with the run's logs beside it.
struct Sheet {
    QTemporaryDir dir;
    QString ks = dir.path();
    RunLogs logs{ks};
    std::unique_ptr<Database> db = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));

    // The type list (types given as SQL values) and an account table whose type numbers are
    // declared as typeColumn.
    void addTables(const char* types, const char* typeColumn = "INTEGER")
    {
        db->execute(QStringLiteral("create table tbl_QuestionType (I_TypeID INTEGER)"));
        db->execute(QStringLiteral("insert into tbl_QuestionType values ") + QLatin1String(types));
        db->execute(QStringLiteral("create table tbl_Account (I_TypeID %1, I_Distin INTEGER, "
                                   "S_GetScore NUMERIC)")
                        .arg(QLatin1String(typeColumn)));
    }
};

class LevelTotals : public ::testing::TestWithParam<TotalCase> {};

TEST_P(LevelTotals, AddTheScoresOfEachTypeOfTheLevel)
{
    const TotalCase& c = GetParam();
    Sheet sheet;
    sheet.addTables("(1),(2),(3)", c.typeColumn);
    sheet.db->execute(QStringLiteral("insert into tbl_Account values ") + QLatin1String(c.rows));

    QString emptyLevels;
    EXPECT_FLOAT_EQ(LevelTotal(*sheet.db, ReadQuestionTypes(*sheet.db), int16_t(c.level),
                               emptyLevels, sheet.logs),
                    c.total);
    EXPECT_EQ(emptyLevels, QLatin1String(c.emptyLevels));
}

INSTANTIATE_TEST_SUITE_P(Sheets, LevelTotals, ::testing::ValuesIn(kTotals),
                         [](const auto& info) { return std::string(info.param.name); });

// Enciphered scores are cipher numbers, which may read as whole numbers: they are deciphered and
// added one by one, never added as they are stored.
TEST(LevelTotalsEnciphered, AddTheDecipheredScores)
{
    Sheet sheet;
    sheet.addTables("(1)");
    sheet.db->execute(
        QStringLiteral("create table tbl_encrypt (c_fieldname TEXT, i_encryptno INTEGER)"));
    sheet.db->execute(QStringLiteral("insert into tbl_encrypt values ('s_score', 1)"));
    for (const char* score : {"2", "3", "0"})
        sheet.db->execute(QStringLiteral("insert into tbl_Account values (1, 1, ?)"),
                          {EncipherText(QString::fromLatin1(score), cipher::ScoreMode)});
    QString emptyLevels;
    EXPECT_FLOAT_EQ(LevelTotal(*sheet.db, ReadQuestionTypes(*sheet.db), 1, emptyLevels, sheet.logs),
                    5);
}

QStringList g_carried;

void keepCarried(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QLatin1String(context.category) == QLatin1String("nvscore.carried"))
        g_carried << text;
}

// A sheet without its type list totals 0, as the run goes on past it; the error is not lost but
// left in the trace of errors carried on past.
TEST(LevelTotalsCarried, ASheetWithoutItsTypeListTotalsNothingAndLeavesATrace)
{
    Sheet sheet;
    g_carried.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepCarried);
    QLoggingCategory::setFilterRules(QStringLiteral("nvscore.carried.debug=true"));
    QString emptyLevels;
    const float total =
        LevelTotal(*sheet.db, ReadQuestionTypes(*sheet.db), 1, emptyLevels, sheet.logs);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    EXPECT_FLOAT_EQ(total, 0);
    ASSERT_EQ(g_carried.size(), 1);
    EXPECT_TRUE(g_carried[0].contains(QStringLiteral("score_totals.cpp")))
        << g_carried[0].toStdString();
    EXPECT_TRUE(g_carried[0].contains(QStringLiteral("tbl_QuestionType"), Qt::CaseInsensitive))
        << g_carried[0].toStdString();
}

} // namespace
} // namespace nv
