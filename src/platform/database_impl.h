// Inside of Database, shared by its translation units (opening and statements, record sets).
#pragma once
#include "platform/database.h"
#include "platform/sql_dialect.h"
#include "platform/sql_file.h"

#include <memory>

namespace nv {

struct Database::Impl {
    std::shared_ptr<sql::Connection> conn;
    int transactionDepth = 0;

    sqlite3* db() const;           // throws 3420 once closed
    sql::Connection& live() const; // the open connection; throws 3420 once closed
    const QString& file() const { return conn->file; }
};

// The file attached for the statement's "in '<file>'" forms, detached again when done.
class AttachGuard {
public:
    AttachGuard(sql::Connection& conn, const QList<sql::Attachment>& attachments,
                const QString& shown);
    ~AttachGuard();
    AttachGuard(const AttachGuard&) = delete;
    AttachGuard& operator=(const AttachGuard&) = delete;

private:
    sql::Connection& conn_;
    QStringList attached_;
};

sql::Importer currentJetImporter();

} // namespace nv
