// Another program writing to a database file: a second SQLite connection that holds the write
// lock from construction until release(). finishWhenWaitedFor() makes it finish the moment the
// connection under test starts to wait for the lock, as a writer ending within the busy time-out
// would, without a real sleep; waits() tells whether the connection waited at all.
#pragma once
#include "platform/database.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nv::test {

class OtherWriter {
public:
    explicit OtherWriter(const QString& nativeFile)
    {
        const QByteArray name = QFile::encodeName(nativeFile);
        EXPECT_EQ(sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        held_ = true;
    }
    ~OtherWriter()
    {
        release();
        sqlite3_close(db_);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void release()
    {
        if (held_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
    }
    void finishWhenWaitedFor(Database& graded)
    {
        sqlite3_busy_handler(graded.handle(), &onBusy, this);
    }
    int waits() const { return waits_; }

private:
    static int onBusy(void* self, int)
    {
        auto* writer = static_cast<OtherWriter*>(self);
        ++writer->waits_;
        writer->release();
        return 1; // try again
    }
    sqlite3* db_ = nullptr;
    bool held_ = false;
    int waits_ = 0;
};

} // namespace nv::test
