// The tables of the databases the program reads, as CREATE statements (src/data/schema/*.sql,
// built into the program): used by tools that make exam databases, by the sample exam and by tests.
// The program itself accepts databases made by others (other column types, letter case, extras).
#pragma once
#include "platform/database.h"
#include <QString>
#include <optional>

namespace nv {

enum class SchemaKind { Analysis, Bank, Info, Client, Gradix, Total };

// The SQL text of one database's tables (SQLite dialect, several statements).
QString schemaSql(SchemaKind kind);
// Runs the statements of the kind on an empty database. Throws RunError naming the statement.
void createSchema(Database& db, SchemaKind kind);
// Runs a script of native SQLite statements (such as a sample's data). Throws RunError naming
// the script and the error.
void runSqlScript(Database& db, const QString& sql, const QString& scriptName);
// The kind whose tables a database file of that name holds ("analysis.mdb", "PBASE.sql", ...).
std::optional<SchemaKind> schemaKindForFile(const QString& fileName);

} // namespace nv
