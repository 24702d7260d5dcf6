// What the program uses of the original database engine, over SQLite 3 files.
//
// Statements stay in the original dialect and are rewritten here:
//   select ... into T from ...      -> create table T as select ... from ...
//   delete * from T                 -> delete from T
//   isnull(x)                       -> Jet boolean (-1 true, 0 false); true -> -1, false -> 0
//   ... from T in 'other file'      -> the other file attached for the statement
//   text comparison                 -> ignores letter case, as the original engine did
// Values from outside (ticket numbers, paths) are passed as bound parameters ("?"), never
// spliced into statement text. Field names are matched with letter case ignored.
// An Access/Jet file where a database is expected is imported (see jet import in src/data) when an
// importer is installed with setJetImporter; otherwise opening it fails with a RunError naming it.
// Every failure throws RunError with a 3xxx number and a description naming the file or statement.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;

namespace nv {

class Recordset;

enum class FieldType { Long, Integer, Single, Double, Text, Memo, Date, Boolean, Binary };

struct TableDef {
    QString name;
    int attributes = 0; // 0 for user tables
};

struct OpenOptions {
    bool exclusive = false;
    bool readOnly = false;
    QString connect; // e.g. ";pwd=..." : accepted, not needed
};

class Database {
public:
    // Opens (never creates) the database file at the path text. Throws RunError.
    static std::unique_ptr<Database> open(const QString& pathText, const OpenOptions& options = {});
    // Creates a new empty database file (for schema builders, tools and tests).
    static std::unique_ptr<Database> create(const QString& pathText);
    ~Database();

    // Record set over a query (or a bare table name). All rows are read at open; the set can be
    // edited row by row when the query reads one table.
    std::unique_ptr<Recordset> openRecordset(const QString& sql, const QVariantList& params = {});
    // The same, forward only: each row is read as moveNext reaches it, so a walk over a large
    // table holds one row. The statement stays open until the last row is passed or the set
    // closes. moveFirst on a set that has moved on fails (3251); recordCount counts the rows
    // reached so far. A query that reads another file ("in '<file>'") is read whole.
    std::unique_ptr<Recordset> openForwardOnly(const QString& sql, const QVariantList& params = {});
    // Whether the query finds a row. Only the first row is read, so a readability check or an
    // emptiness test costs one step whatever the table holds. Fails as openRecordset does.
    bool hasRows(const QString& sql, const QVariantList& params = {});
    // Action statement; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // "select *, <value> as F into T from S ..." whose last column is a field added to the copy
    // of S: T is defined as the copy of S's columns followed by addField(T, F, addedType) defines
    // it, and is filled in one statement. A copy written and then given its field this way holds
    // the same as one copied, extended by addField and updated. Fails as "select ... into" does.
    int copyWithAddedField(const QString& sql, FieldType addedType,
                           const QVariantList& params = {});
    // Whether an index of the table keeps the column unique on its own (names ignoring case).
    bool hasUniqueIndex(const QString& table, const QString& column);

    QList<TableDef> tableDefs();
    bool tableExists(const QString& name);
    QStringList fieldNames(const QString& table);
    bool fieldExists(const QString& table, const QString& field); // names compared ignoring case
    void addField(const QString& table, const QString& field, FieldType type, int size = 0);

    void beginTransaction();
    // A transaction for reads: it takes no write lock, and commit() ends it. Nested, a savepoint.
    void beginReadTransaction();
    void commit();
    void rollback();

    QString path() const; // native path of the file
    void close();
    // Gives back the memory of the pages the connection keeps cached but does not use now (all of
    // them outside a statement or transaction); they are read from the file again when needed.
    void releaseCache();
    sqlite3* handle(); // for the layer's own helpers

    // Hook for the Jet importer: given the native path of a Jet file, returns the native path of
    // the SQLite file to open instead, or throws RunError.
    using JetImporter = std::function<QString(const QString& nativePath, bool readOnly)>;
    static void setJetImporter(JetImporter importer);
    // How long a statement waits for a file another connection holds locked (default 3000 ms).
    static void setBusyTimeout(int milliseconds);

    // The SQL text actually run for a statement in the original dialect (for tests and logs).
    static QString translate(const QString& sql);

private:
    Database();
    std::unique_ptr<Recordset> openRows(const QString& sql, const QVariantList& params,
                                        bool forwardOnly);
    void begin(const QString& outermost);
    int selectInto(const QString& sqlText, const QString& intoTable, const QString& selectPart,
                   const QVariantList& params, const FieldType* addedType);
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
};

class Recordset {
public:
    ~Recordset();
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    int recordCount() const;

    QStringList fieldNames() const;
    bool hasField(const QString& name) const;
    // Value of the current row; Null is an invalid QVariant. Throws 3021 without a current row,
    // 3265 for an unknown field. Field names compare ignoring case; a name given as a character
    // literal (UTF-8) is found again by its address.
    QVariant value(const QString& field) const;
    QVariant value(const char* field) const;
    QVariant value(int index) const;
    bool isNull(const QString& field) const;
    bool isNull(const char* field) const;
    QString text(const QString& field) const; // Null gives the empty text
    QString text(const char* field) const;

    // Editing the current row (one-table queries only): edit, set values, update.
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void setValue(const char* field, const QVariant& value);
    void update();
    void close();

private:
    Recordset();
    static QString textOf(const QVariant& value);
    [[noreturn]] void throwNotEditing(const QString& field) const;
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Database;
};

} // namespace nv
