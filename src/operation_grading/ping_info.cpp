#include "operation_grading/ping_info.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"

namespace nv {

void LoadPingInfo(QList<PingInfoEntry>& pingInfo)
{
    pingInfo.clear();
    const QString file = GraderFolder() + QStringLiteral("gradix.mdb");
    if (!fileExists(file))
        return;
    try {
        auto db = Database::open(file);
        auto rows = db->openRecordset(QStringLiteral("select * from tbl_pinginfo"));
        for (; !rows->eof(); rows->moveNext()) {
            PingInfoEntry entry;
            entry.PingFlag = rows->text(QStringLiteral("c_pingflag"));
            entry.PingExe = rows->text(QStringLiteral("c_pingexe"));
            pingInfo.append(entry);
        }
    } catch (const RunError&) {
    }
}

QString GraderFolder()
{
    return programFolder() + u'\\';
}

} // namespace nv
