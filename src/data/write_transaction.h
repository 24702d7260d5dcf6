// One transaction around a run of writes to a grading database, so that many row updates reach
// the file once. There is no rollback: what was written is kept when the work stops on an error
// (rows graded before the error keep their scores). Transactions nest as savepoints, so one opened
// inside another joins it; one that cannot be opened leaves the writes as single statements.
#pragma once

namespace nv {

class Database;

class WriteTransaction {
public:
    explicit WriteTransaction(Database& db);
    // Commits what is still open; a failure to commit is dropped here (use commit() to see it).
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Ends the transaction now; a RunError when the file refuses the commit.
    void commit();

private:
    Database* db_ = nullptr;
};

} // namespace nv
