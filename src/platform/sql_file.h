// Which kind of database file a path holds, and the SQLite file to open for it: an SQLite file as
// it is, an Access/Jet file through the installed importer. Shared by opening a database and by
// the "in '<file>'" forms that attach another file for one statement.
#pragma once
#include <QString>
#include <functional>

struct sqlite3;

namespace nv::sql {

enum class FileKind { Missing, SQLite, Jet, Other };

// Looks at the header: "SQLite format 3", or "Standard Jet DB"/"Standard ACE DB" at bytes 4..19.
FileKind fileKind(const QString& nativePath);

// An SQLite file whose header promises more pages than the file holds was cut short.
bool isTruncatedSQLite(const QString& nativePath);

using Importer = std::function<QString(const QString& nativePath, bool readOnly)>;

// The native path of the SQLite file to open for a path text. Throws RunError 3024 when the file
// is missing, 3343 naming the file when it is neither SQLite nor Jet (or Jet without an importer).
QString resolveDatabaseFile(const QString& pathText, bool readOnly, const Importer& importer);

// The shared SQLite handle of one open database; record sets keep it alive for their edits.
struct Connection {
    sqlite3* db = nullptr;
    QString file; // native path, for error descriptions
    bool readOnly = false;
    ~Connection();
    void close();
};

} // namespace nv::sql
