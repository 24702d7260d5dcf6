// The exam databases of a paper and of the exam system: where they are and how they are opened
// (the question bank with its password from the settings), and the cipher lookup of tbl_encrypt.
#pragma once
#include "platform/database.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

class RunLogs;

// PfPath & "\pbase.mdb", not exclusive, not read-only, connect ";pwd=" & the bank password.
std::unique_ptr<Database> OpenBankDb(const QString& pfPath);
// PfPath & "\analysis.mdb" with default options (the report window's second connection).
std::unique_ptr<Database> OpenReportDb(const QString& pfPath);

// "select * from tbl_encrypt where c_fieldname=?" -> i_encryptno of the first row, 0 without a
// row. On a run-time error logs ("错误来自GetJiaMiMode" & "  " & description) and returns 0.
int16_t GetJiaMiMode(Database& db, const QString& fieldName, RunLogs& logs);

} // namespace nv
