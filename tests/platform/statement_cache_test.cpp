// Which statements an open connection keeps prepared: a text run once is finalised when it ends (its
// memory goes to the next statement), a text run again is kept and reused for every later run.
#include "platform/sql_file.h"
#include "platform/sql_statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nv;

namespace {

class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        conn_.file = dir_.filePath(QStringLiteral("cache.db"));
        ASSERT_EQ(sqlite3_open_v2(conn_.file.toUtf8().constData(), &conn_.db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        sql::run(conn_, QStringLiteral("create table t (n integer)"));
    }

    // The statements the engine holds prepared on the connection.
    int preparedCount() const
    {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(conn_.db, nullptr); s;
             s = sqlite3_next_stmt(conn_.db, s))
            ++n;
        return n;
    }

    QTemporaryDir dir_;
    sql::Connection conn_;
};

TEST_F(StatementCacheTest, KeepsATextFromItsSecondRunOn)
{
    const QString insert = QStringLiteral("insert into t values (?)");
    struct Step {
        int runs;     // runs of the insert so far
        int prepared; // statements the connection holds after them
    };
    // The create table of SetUp ran once: nothing is held after it.
    EXPECT_EQ(preparedCount(), 0);
    int runs = 0;
    for (const Step& step : {Step{1, 0}, Step{2, 1}, Step{3, 1}, Step{10, 1}}) {
        for (; runs < step.runs; ++runs)
            sql::run(conn_, insert, {runs});
        EXPECT_EQ(preparedCount(), step.prepared) << "after " << runs << " runs";
    }
    // Every run stored its row, the kept statement's bindings included.
    sql::Statement count(conn_, QStringLiteral("select count(*), sum(n) from t"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.value(0).toInt(), 10);
    EXPECT_EQ(count.value(1).toInt(), 45);
}

TEST_F(StatementCacheTest, LaterRunsReuseTheKeptStatement)
{
    const QString select = QStringLiteral("select n from t where n = ?");
    for (int i = 0; i < 3; ++i)
        sql::run(conn_, select, {i});
    // The first run's statement was finalised; the second and third ran on the kept one.
    sql::Statement fourth(conn_, select);
    EXPECT_EQ(sqlite3_stmt_status(fourth.raw(), SQLITE_STMTSTATUS_RUN, 0), 2);
}

TEST_F(StatementCacheTest, AKeptStatementRunsAgainAfterAFailedRun)
{
    sql::run(conn_, QStringLiteral("create unique index t_n on t (n)"));
    const QString insert = QStringLiteral("insert into t values (?)");
    sql::run(conn_, insert, {1});
    sql::run(conn_, insert, {2}); // kept from here on
    EXPECT_ANY_THROW(sql::run(conn_, insert, {2}));
    sql::run(conn_, insert, {3});
    sql::Statement count(conn_, QStringLiteral("select group_concat(n) from t"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.value(0).toString(), QStringLiteral("1,2,3"));
    EXPECT_EQ(preparedCount(), 2); // the insert, kept, and the count in use
}

} // namespace
