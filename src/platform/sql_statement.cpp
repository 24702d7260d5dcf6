/*
 * Wraps SQLite statements so that every engine failure surfaces as a RunError. fail() maps the
 * connection's message text and the primary result code to an error number and a description, and
 * each Statement method that can fail passes its result code there with the file and the statement
 * as the program showed it. A Statement is prepared in its constructor, bound with bindAll or
 * bind, stepped until step() returns false, and read column by column while a row is current. The
 * Connection constructor borrows a cached statement keyed by its UTF-8 text and hands it back in
 * the destructor; the other constructor finalizes its own. run() chains these calls for statements
 * without result rows, and isDateType and fromColumn turn stored date texts back into QDateTime.
 */
#include "platform/sql_statement.h"

#include "platform/run_error.h"
#include "platform/sql_file.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace nv::sql {

namespace {

// Builds the suffix that ends every description: each part is added only when non-empty, so
// neither file nor statement gives an empty suffix, and both parts begin with a space so the
// suffix can follow the detail directly.
QString where(const QString& file, const QString& statement)
{
    QString s;
    if (!statement.isEmpty())
        s += QStringLiteral(" 语句: ") + statement;
    if (!file.isEmpty())
        s += QStringLiteral(" 文件: ") + file;
    return s;
}

// The description is the number's standard text, a space, the caller's detail and the location
// suffix; a missing table T gives describe(DbNoTable) + " 'T'" + where(...).
RunError make(int number, const QString& detail, const QString& file, const QString& statement)
{
    return RunError(
        number, RunError::describe(number) + QStringLiteral(" ") + detail + where(file, statement));
}

// What the file system answered, for a write the file refused: a full disk is ENOSPC (the engine
// reports a short write as full too), any other I/O error the call's own error number.
QString systemError(sqlite3* db, int primary)
{
    // Without a connection there is no system error number to ask for, so only the full-disk case
    // names one; a zero number adds nothing.
    const int number = primary == SQLITE_FULL ? ENOSPC : db ? sqlite3_system_errno(db) : 0;
    return number ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(number)))
                  : QString();
}

} // namespace

void fail(sqlite3* db, int rc, const QString& file, const QString& statement)
{
    // The connection's latest error text is what the patterns below match; without a connection
    // only the generic text for the code is available.
    const QString msg =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Extended result codes keep the primary code in the low byte, so any extended I/O error code
    // masks down to SQLITE_IOERR and reaches the I/O case below.
    const int primary = rc & 0xff;
    // The patterns are compiled once and checked before the result code, so a message they match
    // never reaches the switch below; the captured name becomes the detail.
    static const QRegularExpression noTable(QStringLiteral("^no such table: (.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
    static const QRegularExpression exists(QStringLiteral("^table (.*) already exists$"));
    static const QRegularExpression dupColumn(QStringLiteral("^duplicate column name: (.*)$"));
    if (auto m = noTable.match(msg); m.hasMatch())
        throw make(err::DbNoTable, QStringLiteral("'%1'").arg(m.captured(1)), file, statement);
    if (auto m = noColumn.match(msg); m.hasMatch())
        throw make(err::DbFieldNotFound, QStringLiteral("字段 '%1'").arg(m.captured(1)), file,
                   statement);
    if (auto m = exists.match(msg); m.hasMatch())
        throw make(err::DbTableExists, QStringLiteral("'%1'").arg(m.captured(1)), file, statement);
    if (auto m = dupColumn.match(msg); m.hasMatch())
        throw make(err::DbFieldExists, QStringLiteral("'%1'").arg(m.captured(1)), file, statement);
    // A message the patterns miss is classified by its primary code alone, with the engine's text
    // kept as the detail.
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw make(err::DbLocked, msg, file, statement);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw make(err::DbNotDatabase, msg, file, statement);
    case SQLITE_CANTOPEN:
        throw make(err::DbCannotOpen, msg, file, statement);
    case SQLITE_READONLY:
        // These cases write their own description text instead of calling make(), so it takes the
        // place of the standard description.
        throw RunError(
            3027, QStringLiteral("不能更新。数据库或对象为只读。 ") + msg + where(file, statement));
    case SQLITE_CONSTRAINT:
        throw RunError(3022,
                       QStringLiteral("索引或主关键字中有重复值或值不满足约束。 ") + msg
                           + where(file, statement));
    case SQLITE_IOERR:
    case SQLITE_FULL:
        throw RunError(3043,
                       QStringLiteral("磁盘或网络错误。 ") + msg + systemError(db, primary)
                           + where(file, statement));
    case SQLITE_ERROR:
        throw make(err::DbSyntax, msg, file, statement);
    default:
        throw RunError(3000, QStringLiteral("保留错误。 ") + msg + where(file, statement));
    }
}

// With no shown form the SQL itself is shown, so a description always names a statement.
Statement::Statement(sqlite3* db, const QString& sql, const QString& file, const QString& shown)
    : db_(db), file_(file), shown_(shown.isEmpty() ? sql : shown)
{
    // A closed database is reported before the engine is called.
    if (!db_)
        throw RunError(3420,
                       QStringLiteral("对象无效或不再设置。 数据库已关闭") + where(file_, shown_));
    // Flags 0: this statement is finalized by the destructor, never cached.
    prepare(sql.toUtf8(), 0);
}

Statement::Statement(Connection& conn, const QString& sql, const QString& shown)
    : db_(conn.db), file_(conn.file), shown_(shown.isEmpty() ? sql : shown)
{
    if (!db_)
        throw RunError(3420,
                       QStringLiteral("对象无效或不再设置。 数据库已关闭") + where(file_, shown_));
    // The UTF-8 text is the cache key, kept so the destructor can give the statement back under
    // the same key.
    key_ = sql.toUtf8();
    // Null means the cache held nothing for this text; the statement is then prepared, with the
    // persistent hint once the connection reports the text ran before.
    stmt_ = conn.takePrepared(key_);
    if (!stmt_)
        prepare(key_, conn.ranBefore(key_) ? SQLITE_PREPARE_PERSISTENT : 0);
    // Set last, so a statement counts as borrowed from the connection only once it holds a
    // prepared handle.
    conn_ = &conn;
}

void Statement::prepare(const QByteArray& text, unsigned flags)
{
    // The byte length spares the engine a scan for a terminator; only the first statement in the
    // text is compiled, since the tail pointer is not asked for.
    int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), flags, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // Finalizing is a no-op on null, so this releases whatever handle was set and leaves stmt_
        // null before fail() throws.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        fail(db_, rc, file_, shown_);
    }
    // Success with no statement means the text held only whitespace or comments, such as "" or "--
    // note"; it is reported as a syntax error.
    if (!stmt_)
        throw make(err::DbSyntax, QStringLiteral("空语句"), file_, shown_);
}

Statement::~Statement()
{
    if (conn_)
        conn_->giveBack(key_, stmt_);
    else
        sqlite3_finalize(stmt_);
}

void Statement::bindAll(const QVariantList& params)
{
    // The values must match the placeholder count exactly, so too many is refused as well as too
    // few: two placeholders and three values throw 3061 with 2 and 3 in the description.
    const int wanted = sqlite3_bind_parameter_count(stmt_);
    if (wanted != params.size())
        throw RunError(
            3061,
            QStringLiteral("参数不足，期待是 %1，得到 %2。").arg(wanted).arg(params.size())
                + where(file_, shown_));
    // SQLite parameters are 1-based, so the first value binds index 1.
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params[i]);
}

void Statement::bind(int index, const QVariant& v)
{
    int rc;
    // An invalid QVariant and a null one of any type both bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            // True binds -1, not 1; value() has no boolean case, so it reads back as the integer
            // -1.
            rc = sqlite3_bind_int64(stmt_, index, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // Every integer type widens to a 64-bit integer.
            rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, needed because b ends with this
            // case, before the statement is stepped.
            rc = sqlite3_bind_blob64(stmt_, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // A QDate converts to its start of day, so it binds with 00:00:00 as its time, in the
            // layout fromColumn tries first.
            const QDateTime dt = v.toDateTime();
            const QByteArray t = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text(stmt_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type binds its string form, copied for the same lifetime reason as the
            // blob.
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // An index outside the placeholders, such as 0, gives SQLITE_RANGE, which reaches the default
    // case of fail().
    if (rc != SQLITE_OK)
        fail(db_, rc, file_, shown_);
}

bool Statement::step()
{
    // Anything other than a row or completion goes to fail(), which always throws, so control
    // never falls off the end.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_, rc, file_, shown_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Statement::originName(int i) const
{
    // Null for a result column not taken directly from a table column, such as an expression; that
    // becomes an empty string.
    const char* n = sqlite3_column_origin_name(stmt_, i);
    return n ? QString::fromUtf8(n) : QString();
}

QString Statement::declaredType(int i) const
{
    // Null for an expression or a column declared without a type; the empty string that results is
    // not a date type for isDateType.
    const char* t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant Statement::value(int i) const
{
    // The stored value's storage class decides the QVariant type, not the declared type, so a date
    // column's text comes back as a QString and needs fromColumn.
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        // The byte count is taken after the text pointer, as the engine's conversion rules ask,
        // and it keeps embedded NULs.
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(stmt_, i)));
    }
    case SQLITE_BLOB: {
        const void* b = sqlite3_column_blob(stmt_, i);
        return QVariant(QByteArray(static_cast<const char*>(b), sqlite3_column_bytes(stmt_, i)));
    }
    default:
        // SQLITE_NULL gives an invalid QVariant, the form bind() turns back into NULL.
        return QVariant();
    }
}

int run(sqlite3* db, const QString& sql, const QString& file, const QVariantList& params,
        const QString& shown)
{
    Statement st(db, sql, file, shown);
    st.bindAll(params);
    // Any rows are stepped through and discarded, so a statement that returns rows still runs to
    // completion.
    while (st.step()) {
    }
    // The count is the connection's, from its most recent INSERT, UPDATE or DELETE.
    return sqlite3_changes(db);
}

int run(Connection& conn, const QString& sql, const QVariantList& params, const QString& shown)
{
    // st goes back to the connection's cache when it is destroyed, on return or on a throw.
    Statement st(conn, sql, shown);
    st.bindAll(params);
    while (st.step()) {
    }
    return sqlite3_changes(conn.db);
}

bool isDateType(const QString& declType)
{
    // A case-insensitive substring test: DATETIME, date and TIMESTAMP all count.
    return declType.contains(QLatin1String("DATE"), Qt::CaseInsensitive)
        || declType.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
}

QVariant fromColumn(const QVariant& stored, bool dateColumn)
{
    // Non-date columns and values that are not text (NULL, numbers, blobs) come back unchanged.
    if (!dateColumn || stored.typeId() != QMetaType::QString)
        return stored;
    const QString s = stored.toString();
    // Tried in order: the layout bind() writes, then ISO 8601 such as a 'T' separator, then a bare
    // date taken as midnight; text none of them parse stays the original string.
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt.isValid() ? QVariant(dt) : stored;
}

} // namespace nv::sql
