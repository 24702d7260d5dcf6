/*
 * Begins a transaction in the constructor and commits it once, through commit() or the destructor,
 * whichever comes first.
 */
#include "data/write_transaction.h"
#include "platform/carried_errors.h"
#include "platform/database.h"
#include "platform/run_error.h"

namespace nv {

WriteTransaction::WriteTransaction(Database& db)
{
    try {
        db.beginTransaction();
        db_ = &db;
    } catch (const RunError& e) {
        noteCarriedOn(SourcePlace::current(), e);
    }
}

WriteTransaction::~WriteTransaction()
{
    if (!db_)
        return;
    carryOn([&] { db_->commit(); });
}

void WriteTransaction::commit()
{
    if (!db_)
        return;
    Database* db = db_;
    // db_ is cleared before committing, so a commit that throws is not tried again by the
    // destructor.
    db_ = nullptr;
    db->commit();
}

} // namespace nv
