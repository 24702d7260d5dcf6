// One transaction around a run of reads: it takes no write lock, so another program may begin
// writing the file while the reads go on, and commits once they are done.
#include "data/read_transaction.h"
#include "data/write_transaction.h"
#include "platform/database.h"
#include "platform/run_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

class ReadTransactionTest : public testing::Test {
protected:
    void SetUp() override
    {
        Database::setBusyTimeout(0);
        db = Database::create(file);
        db->execute(QStringLiteral("create table t(n integer)"));
        db->execute(QStringLiteral("insert into t values (1)"));
        other = Database::open(file);
    }
    void TearDown() override { Database::setBusyTimeout(3000); }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("analysis.mdb"));
    std::unique_ptr<Database> db;
    std::unique_ptr<Database> other;
};

TEST_F(ReadTransactionTest, AnotherConnectionBeginsWritingMeanwhileAndCommitsAfter)
{
    {
        ReadTransaction reading(*db);
        EXPECT_EQ(db->openForwardOnly(QStringLiteral("select * from t"))->value(0).toInt(), 1);
        other->beginTransaction(); // the write lock is free
        other->execute(QStringLiteral("insert into t values (2)"));
        // The reads see the file as it was when they began.
        EXPECT_EQ(db->openRecordset(QStringLiteral("select * from t"))->recordCount(), 1);
    }
    EXPECT_NO_THROW(other->commit());
    EXPECT_EQ(db->openRecordset(QStringLiteral("select * from t"))->recordCount(), 2);
    EXPECT_THROW(db->commit(), RunError); // nothing was left open
}

TEST_F(ReadTransactionTest, InsideAWriteTransactionItJoinsIt)
{
    WriteTransaction writing(*db);
    {
        ReadTransaction reading(*db);
        db->execute(QStringLiteral("insert into t values (2)"));
    }
    writing.commit();
    EXPECT_EQ(other->openRecordset(QStringLiteral("select * from t"))->recordCount(), 2);
}

} // namespace
} // namespace nv
