// Which kind of database file a path holds, and the SQLite file to open for it: an SQLite file as
// it is, an Access/Jet file through the installed importer. Shared by opening a database and by
// the "in '<file>'" forms that attach another file for one statement.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace nv::sql {

enum class FileKind { Missing, SQLite, Jet, Other };

// Looks at the header: "SQLite format 3", or "Standard Jet DB"/"Standard ACE DB" at bytes 4..19.
FileKind fileKind(const QString& nativePath);

using Importer = std::function<QString(const QString& nativePath, bool readOnly)>;

// The native path of the SQLite file to open for a path text. Throws RunError 3024 when the file
// is missing, 3343 naming the file when it is neither SQLite nor Jet (or Jet without an importer)
// or is an SQLite file whose header promises more pages than it holds.
QString resolveDatabaseFile(const QString& pathText, bool readOnly, const Importer& importer);

// The shared SQLite handle of one open database; record sets keep it alive for their edits.
// One thread owns a connection (the handle is opened without per-call mutexes).
//
// The connection keeps the statements it has prepared, by their SQL text, so that a statement run
// once per row (an update of the current row, a look-up by key) is parsed twice at most. A
// statement is kept from its second run on: most texts run once, and a kept statement holds its
// memory until the connection closes, while a finalised one frees it for the next statement. A
// statement in use is taken out of the cache and given back reset when done (Statement does this);
// a second use of the same text while the first is still open prepares its own. At most
// `kMaxPrepared` statements are kept and `kMaxPrepared` texts remembered as run once; past that
// each list starts again empty.
struct Connection {
    static constexpr int kMaxPrepared = 256;

    sqlite3* db = nullptr;
    QString file; // native path, for error descriptions
    bool readOnly = false;
    ~Connection();
    void close();

    // A prepared statement for `sql` (from the cache, or null when none is kept); the caller owns
    // it until it gives it back with `giveBack`.
    sqlite3_stmt* takePrepared(const QByteArray& sql);
    // Whether a statement of `sql` has been given back before: one prepared now will be kept.
    bool ranBefore(const QByteArray& sql) const { return ranOnce_.contains(sql); }
    // Resets `stmt` and keeps it for the next use of `sql` when the text has run before; finalises
    // it on its first use, when the connection is closed or a statement of that text is kept
    // already.
    void giveBack(const QByteArray& sql, sqlite3_stmt* stmt);

private:
    QHash<QByteArray, sqlite3_stmt*> prepared_;
    QSet<QByteArray> ranOnce_;
    void finalizeAll();
};

} // namespace nv::sql
