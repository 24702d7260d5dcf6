/*
 * Maps each SchemaKind to one resource name, used both to find the built-in SQL text at
 * ":/nvscore/schema/<name>.sql" and to recognise database files by base name. schemaSql reads that
 * text, and createSchema hands it to runSqlScript, which sends the whole script to SQLite and
 * turns any failure into a RunError.
 */
#include "data/schema.h"

#include "platform/run_error.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace nv {

namespace {

QString resourceName(SchemaKind kind)
{
    switch (kind) {
    case SchemaKind::Analysis:
        return QStringLiteral("analysis");
    case SchemaKind::Bank:
        return QStringLiteral("pbase");
    case SchemaKind::Info:
        return QStringLiteral("info");
    case SchemaKind::Client:
        return QStringLiteral("client");
    case SchemaKind::Gradix:
        return QStringLiteral("gradix");
    case SchemaKind::Total:
        return QStringLiteral("total");
    }
    return {};
}

} // namespace

QString schemaSql(SchemaKind kind)
{
    // Bank, for example, reads ":/nvscore/schema/pbase.sql"; a missing resource becomes
    // FileNotFound naming that script.
    QFile file(QStringLiteral(":/nvscore/schema/%1.sql").arg(resourceName(kind)));
    if (!file.open(QIODevice::ReadOnly))
        throw RunError(err::FileNotFound,
                       RunError::describe(err::FileNotFound) + QStringLiteral("：表结构 ")
                           + resourceName(kind) + QStringLiteral(".sql 未编入程序"));
    return QString::fromUtf8(file.readAll());
}

void createSchema(Database& db, SchemaKind kind)
{
    runSqlScript(db, schemaSql(kind), resourceName(kind) + QStringLiteral(".sql"));
}

void runSqlScript(Database& db, const QString& sql, const QString& scriptName)
{
    // The scripts are native SQLite (several statements), so they go straight to the engine
    // rather than through the rewriting of the original dialect.
    char* message = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first failing one; the statements
    // before it stay applied.
    const int rc = sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // When SQLite gives no message, the numeric result code is reported instead; sqlite3_free
        // accepts the null pointer.
        const QString detail = message ? QString::fromUtf8(message) : QString::number(rc);
        sqlite3_free(message);
        throw RunError(err::DbSyntax,
                       QStringLiteral("%1：%2（%3）")
                           .arg(RunError::describe(err::DbSyntax), detail, scriptName));
    }
}

std::optional<SchemaKind> schemaKindForFile(const QString& fileName)
{
    // completeBaseName drops only the last suffix and the match is exact after lowering case:
    // "PBASE.sql" gives Bank, but "analysis_old.mdb" or "a.b.mdb" give nullopt.
    const QString base = QFileInfo(fileName).completeBaseName().toLower();
    for (SchemaKind k : {SchemaKind::Analysis, SchemaKind::Bank, SchemaKind::Info,
                         SchemaKind::Client, SchemaKind::Gradix, SchemaKind::Total})
        if (resourceName(k) == base)
            return k;
    return std::nullopt;
}

} // namespace nv
