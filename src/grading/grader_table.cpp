/*
 * Fills the in-memory grader table, flag to program, from tbl_pinginfo of "gradix.mdb" in the
 * program folder, keeping the rows read before any database error.
 */
#include "grading/grader_table.h"
#include "platform/carried_errors.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"

namespace nv {

void LoadPingInfo(QList<PingInfoEntry>& pingInfo)
{
    // Clearing first means a missing file leaves an empty table, not the last one loaded.
    pingInfo.clear();
    const QString file = programFolder() + QStringLiteral("\\gradix.mdb");
    if (!fileExists(file))
        return;
    try {
        auto db = Database::open(file);
        auto rows = db->openRecordset(QStringLiteral("select * from tbl_pinginfo"));
        for (; !rows->eof(); rows->moveNext())
            pingInfo.append({rows->text(QStringLiteral("c_pingflag")),
                             rows->text(QStringLiteral("c_pingexe"))});
    } catch (const RunError& e) {
        noteCarriedOn(SourcePlace::current(), e);
    }
}

} // namespace nv
