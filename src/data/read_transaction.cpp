/*
 * Begins a read transaction when constructed and commits it when destroyed; db_ is set only once
 * the begin succeeds, so a failed begin commits nothing.
 */
#include "data/read_transaction.h"
#include "platform/carried_errors.h"
#include "platform/database.h"
#include "platform/run_error.h"

namespace nv {

ReadTransaction::ReadTransaction(Database& db)
{
    try {
        db.beginReadTransaction();
        db_ = &db;
    } catch (const RunError& e) {
        noteCarriedOn(SourcePlace::current(), e);
    }
}

ReadTransaction::~ReadTransaction()
{
    if (db_)
        carryOn([&] { db_->commit(); });
}

} // namespace nv
