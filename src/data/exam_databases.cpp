#include "data/exam_databases.h"

#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/convert.h"
#include "run/logs.h"

namespace nv {

std::unique_ptr<Database> OpenBankDb(const QString& pfPath)
{
    OpenOptions options;
    options.exclusive = false;
    options.readOnly = false;
    options.connect = QStringLiteral(";pwd=") + programSetting(setting::BankPassword);
    return Database::open(pfPath + QStringLiteral("\\pbase.mdb"), options);
}

std::unique_ptr<Database> OpenReportDb(const QString& pfPath)
{
    return Database::open(pfPath + QStringLiteral("\\analysis.mdb"));
}

int16_t GetJiaMiMode(Database& db, const QString& fieldName, RunLogs& logs)
{
    // The field name is bound rather than spliced into the statement, so a name with a quote in
    // it cannot change the query.
    try {
        auto rows = db.openRecordset(
            QStringLiteral("select * from tbl_encrypt where c_fieldname=?"), {fieldName});
        if (rows->eof())
            return 0;
        return CInt(rows->value(QStringLiteral("i_encryptno")));
    } catch (const RunError& e) {
        logs.logRunError(QStringLiteral("GetJiaMiMode  "), e);
        return 0;
    }
}

} // namespace nv
