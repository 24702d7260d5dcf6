// The statement dialect of the original database engine turned into SQLite's.
// A small tokenizer keeps quoted texts intact; the rewrites work on tokens only, so nothing inside
// a quoted text is ever changed. Database runs the result; tests read it through
// Database::translate.
#pragma once
#include <QList>
#include <QString>

namespace nv::sql {

enum class TokenKind { Space, Word, QuotedName, String, Number, Param, Symbol };

struct Token {
    TokenKind kind;
    QString text; // as SQLite should see it (names in "", strings in '')
};

// Splits a statement into tokens. [name] and `name` become "name"; "text" (a text literal in the
// original dialect) becomes 'text'. Throws RunError 3075 for an unterminated quote or bracket.
QList<Token> tokenize(const QString& sql);

// An external database named in "from T in 'file'": attached under `alias` for the statement.
struct Attachment {
    QString alias;
    QString fileText; // the path text as written in the statement
};

struct Translation {
    QString sql; // the statement for SQLite
    QList<Attachment> attachments;
    QString intoTable;   // "select ... into T": the new table's name (unquoted)
    QString selectPart;  // ... and the select without "into T"
    QString baseTable;   // one-table select: the table as written (for updates by rowid)
    QString editableSql; // ... and the select with the rowid as its first column
};

Translation translate(const QString& jetSql);

// Name quoted for SQLite ("a""b").
QString quoteName(const QString& name);

} // namespace nv::sql
