// One prepared SQLite statement with the database layer's error rules: every failure becomes a
// RunError with the engine's 3xxx number and a description naming the file and the statement.
// Values are bound and read as the program sees them (Null is an invalid QVariant, booleans are
// -1/0, dates are ISO texts in the file and QDateTime in the program).
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace nv::sql {

struct Connection;

// Throws the RunError for an SQLite result code on `db`, naming `file` and `statement`.
[[noreturn]] void fail(sqlite3* db, int rc, const QString& file, const QString& statement);

class Statement {
public:
    // `shown` is the statement as the program wrote it (for error descriptions).
    Statement(sqlite3* db, const QString& sql, const QString& file, const QString& shown = {});
    // The same on an open connection, whose cache keeps a text's statement from its second run on
    // (see Connection): a kept statement is taken from the cache and given back, reset, when this
    // object ends.
    Statement(Connection& conn, const QString& sql, const QString& shown = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindAll(const QVariantList& params);
    void bind(int index, const QVariant& value); // 1-based
    bool step();                                 // true while a row is available
    int columnCount() const;
    QString columnName(int i) const;
    QString originName(int i) const; // the table column behind a result column
    QString declaredType(int i) const;
    QVariant value(int i) const;
    sqlite3_stmt* raw() { return stmt_; }

private:
    void prepare(const QByteArray& text, unsigned flags);

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString file_;
    QString shown_;
    Connection* conn_ = nullptr; // set when the statement goes back to a connection's cache
    QByteArray key_;
};

// Runs a statement without result rows; returns the number of rows changed.
int run(sqlite3* db, const QString& sql, const QString& file, const QVariantList& params = {},
        const QString& shown = {});
// The same on an open connection, through its cache of prepared statements.
int run(Connection& conn, const QString& sql, const QVariantList& params = {},
        const QString& shown = {});

// Whether a column declared as `declType` holds dates (its stored texts read as QDateTime).
bool isDateType(const QString& declType);
// A value read from a column, as the program sees it: a date column's text becomes a QDateTime.
QVariant fromColumn(const QVariant& stored, bool dateColumn);

} // namespace nv::sql
