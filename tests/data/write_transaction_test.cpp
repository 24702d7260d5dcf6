// One transaction around a run of writes: what was written stays when the work stops on an error,
// and a transaction opened inside another joins it.
#include "data/write_transaction.h"
#include "platform/database.h"
#include "platform/run_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

class WriteTransactionTest : public testing::Test {
protected:
    void SetUp() override
    {
        db = Database::create(dir.filePath(QStringLiteral("analysis.mdb")));
        db->execute(QStringLiteral("create table t(n integer)"));
    }
    int rows() { return db->openRecordset(QStringLiteral("select * from t"))->recordCount(); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(WriteTransactionTest, WritesBeforeAnErrorAreKept)
{
    try {
        WriteTransaction transaction(*db);
        db->execute(QStringLiteral("insert into t values (1)"));
        throw RunError(13);
    } catch (const RunError&) {
    }
    EXPECT_EQ(rows(), 1);
    db->beginTransaction(); // no transaction was left open
    db->commit();
}

TEST_F(WriteTransactionTest, InnerTransactionJoinsTheOuter)
{
    {
        WriteTransaction outer(*db);
        {
            WriteTransaction inner(*db);
            db->execute(QStringLiteral("insert into t values (1)"));
        }
        db->execute(QStringLiteral("insert into t values (2)"));
        outer.commit();
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_THROW(db->commit(), RunError); // both ended
}

} // namespace
} // namespace nv
