/*
 * Keeps the run state and the analysis database as function-local statics made on first use; the
 * reset assigns a default-built state.
 */
#include "run/run_state.h"
#include "platform/database.h"

namespace nv {

namespace {
RunState& storage()
{
    static RunState state;
    return state;
}
} // namespace

RunState& runState() { return storage(); }
void resetRunState() { storage() = RunState{}; }

std::unique_ptr<Database>& AnalysisDb()
{
    static std::unique_ptr<Database> db;
    return db;
}

} // namespace nv
