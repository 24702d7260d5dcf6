// One transaction around a run of reads from a database: the file is locked, and checked for a
// journal left by a broken write, once for all of them instead of once for each statement. It
// takes no write lock: another program may begin writing the file meanwhile, and commits once the
// reads are done. Nested inside another transaction it joins it.
#pragma once

namespace nv {

class Database;

class ReadTransaction {
public:
    // A transaction that cannot be opened leaves the reads as single statements (noted in the
    // trace of errors carried on past).
    explicit ReadTransaction(Database& db);
    // Ends the transaction; a failure to end it is noted in the same trace.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database* db_ = nullptr;
};

} // namespace nv
