#include "platform/database.h"

#include "platform/database_impl.h"
#include "platform/run_error.h"
#include "platform/sql_dialect.h"
#include "platform/sql_statement.h"

#include <QMap>
#include <QSet>
#include <array>
#include <sqlite3.h>

namespace nv {

struct Recordset::Impl {
    std::shared_ptr<sql::Connection> conn;
    QString statement; // as the program wrote it
    QStringList names;
    QStringList origins;     // table column behind each field (for updates)
    QList<bool> dateColumns; // columns whose stored texts read as dates
    // The cells row after row, names.size() to a row: one list, not one per row. A forward-only
    // set holds the current row's alone.
    QVariantList cells;
    QList<qint64> rowids;
    int cachedFrom = 0; // the row that `cells` and `rowids` begin with
    int rowCount = 0;   // rows read (a forward-only set: rows reached so far)
    // A forward-only set's statement, open until its last row is passed.
    std::unique_ptr<sql::Statement> cursor;
    bool forwardOnly = false;
    int firstField = 0; // the statement's column of the first field (1 when the rowid leads)
    QString baseTable;  // empty: the set cannot be edited
    int pos = 0;
    bool editing = false;
    QMap<int, QVariant> pending;
    // Cells written by update() whose stored form (after the column's type conversion) has not been
    // read back yet, by their place in `cells`. They are read back when next read.
    QSet<qint64> written;
    // The UPDATE text of the columns last updated.
    QList<int> updatedColumns;
    QString updateSql;
    // Field names the program asked for, by where their text lives: the program names fields with
    // literals, so a name asked for again is found by its address instead of a scan. The slot
    // shares the name's text, so while it is held that text can be neither freed nor changed in
    // place, and the same address and length mean the same name.
    struct NameSlot {
        QString name;
        int index = 0;
    };
    mutable std::array<NameSlot, 64> nameSlots{};
    // Field names given as character literals, by their address; the slot's copy of the text
    // tells a literal from a buffer that has since held another name.
    struct LiteralSlot {
        const char* address = nullptr;
        QByteArray text;
        int index = 0;
    };
    mutable std::array<LiteralSlot, 64> literalSlots{};

    // The two slots an address may take (of 64): the address mixed, so that names laid out next
    // to each other do not share slots.
    static std::pair<size_t, size_t> slotsOf(const void* address)
    {
        const size_t h = size_t((quintptr(address) * 0x9E3779B97F4A7C15ULL) >> 58);
        return {h, h ^ 1};
    }

    QString file() const { return conn ? conn->file : QString(); }
    qsizetype at(int row, int index) const
    {
        return qsizetype(row - cachedFrom) * names.size() + index;
    }
    qint64 rowid() const { return rowids[pos - cachedFrom]; }

    // Appends the statement's current row to `cells` (and its rowid).
    void readRow(sql::Statement& st)
    {
        for (int i = firstField; i < st.columnCount(); ++i)
            cells << sql::fromColumn(st.value(i), dateColumns[i - firstField]);
        if (firstField)
            rowids << sqlite3_column_int64(st.raw(), 0);
        ++rowCount;
    }

    int indexOf(const QString& field) const
    {
        const auto [first, second] = slotsOf(field.constData());
        for (size_t i : {first, second}) {
            const NameSlot& slot = nameSlots[i];
            if (slot.name.constData() == field.constData() && slot.name.size() == field.size()
                && !field.isEmpty())
                return slot.index;
        }
        // The newest name takes the first slot; the one it held moves to the second.
        const int index = find(field);
        nameSlots[second] = std::move(nameSlots[first]);
        nameSlots[first] = {field, index};
        return index;
    }

    int indexOf(const char* field) const
    {
        const auto [first, second] = slotsOf(field);
        for (size_t i : {first, second}) {
            const LiteralSlot& slot = literalSlots[i];
            if (slot.address == field && field && slot.text == field)
                return slot.index;
        }
        const int index = find(QString::fromUtf8(field));
        literalSlots[second] = std::move(literalSlots[first]);
        literalSlots[first] = {field, QByteArray(field), index};
        return index;
    }

    // The field of that name, letter case ignored; 3265 naming it when there is none.
    int find(const QString& field) const
    {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        throw RunError(err::DbFieldNotFound,
                       RunError::describe(err::DbFieldNotFound)
                           + QStringLiteral(" 字段 '%1' 语句: %2").arg(field, statement));
    }

    // The stored form of a cell update() wrote, read from the file once it is read again.
    void readBack(int index)
    {
        if (!written.remove(at(pos, index)) || !conn || !conn->db)
            return;
        const QString col = origins[index].isEmpty() ? names[index] : origins[index];
        sql::Statement back(
            *conn,
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(sql::quoteName(col), baseTable),
            statement);
        back.bindAll({rowid()});
        if (back.step())
            cells[at(pos, index)] = sql::fromColumn(back.value(0), dateColumns[index]);
    }

    void requireCurrent() const
    {
        if (pos < 0 || pos >= rowCount)
            throw RunError(err::DbNoCurrentRecord,
                           RunError::describe(err::DbNoCurrentRecord) + QStringLiteral(" 语句: ")
                               + statement);
    }
};

namespace {

// The statement of a query in the engine's dialect; an action query is refused (3219).
sql::Translation queryTranslation(const QString& sqlText)
{
    sql::Translation tr = sql::translate(sqlText);
    if (!tr.intoTable.isEmpty())
        throw RunError(3219, QStringLiteral("无效的操作。 操作查询不能作为记录集打开: ") + sqlText);
    return tr;
}

} // namespace

std::unique_ptr<Recordset> Database::openRecordset(const QString& sqlText,
                                                   const QVariantList& params)
{
    return openRows(sqlText, params, false);
}

std::unique_ptr<Recordset> Database::openForwardOnly(const QString& sqlText,
                                                     const QVariantList& params)
{
    return openRows(sqlText, params, true);
}

std::unique_ptr<Recordset> Database::openRows(const QString& sqlText, const QVariantList& params,
                                              bool forwardOnly)
{
    const sql::Translation tr = queryTranslation(sqlText);
    d->db(); // throws once closed
    AttachGuard attach(*d->conn, tr.attachments, sqlText);

    std::unique_ptr<Recordset> rs(new Recordset);
    Recordset::Impl& r = *rs->d;
    r.conn = d->conn;
    r.statement = sqlText;

    std::unique_ptr<sql::Statement> st;
    if (!tr.editableSql.isEmpty() && tr.attachments.isEmpty()) {
        try {
            st = std::make_unique<sql::Statement>(d->live(), tr.editableSql, sqlText);
            r.firstField = 1;
            r.baseTable = tr.baseTable;
        } catch (const RunError&) {
            st.reset(); // a view or a table without rowid: read-only
        }
    }
    if (!st)
        st = std::make_unique<sql::Statement>(d->live(), tr.sql, sqlText);
    st->bindAll(params);
    // The columns are read after the first step: a statement the connection prepared before a
    // table changed is prepared again by that step, and only then names the table's columns now.
    bool row = st->step();
    for (int i = r.firstField; i < st->columnCount(); ++i) {
        r.names << st->columnName(i);
        r.origins << st->originName(i);
        r.dateColumns << sql::isDateType(st->declaredType(i));
    }
    // The other file stays attached only while the statement runs: such a set is read whole.
    if (forwardOnly && tr.attachments.isEmpty()) {
        r.forwardOnly = true;
        if (row) {
            r.readRow(*st);
            r.cursor = std::move(st);
        }
        return rs;
    }
    for (; row; row = st->step())
        r.readRow(*st);
    return rs;
}

bool Database::hasRows(const QString& sqlText, const QVariantList& params)
{
    const sql::Translation tr = queryTranslation(sqlText);
    d->db(); // throws once closed
    AttachGuard attach(*d->conn, tr.attachments, sqlText);
    sql::Statement st(d->live(), tr.sql, sqlText);
    st.bindAll(params);
    return st.step();
}

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

bool Recordset::eof() const { return d->pos >= d->rowCount; }
bool Recordset::bof() const { return d->rowCount == 0 || d->pos < 0; }

void Recordset::moveFirst()
{
    if (d->forwardOnly && d->pos > 0)
        throw RunError(3251,
                       QStringLiteral("对于这种类型的对象操作无效。 只能向前移动的记录集: ")
                           + d->statement);
    if (d->rowCount == 0)
        throw RunError(err::DbNoCurrentRecord,
                       RunError::describe(err::DbNoCurrentRecord) + QStringLiteral(" 语句: ")
                           + d->statement);
    d->editing = false;
    d->pending.clear();
    d->pos = 0;
}

void Recordset::moveNext()
{
    d->requireCurrent();
    d->editing = false;
    d->pending.clear();
    ++d->pos;
    if (!d->forwardOnly)
        return;
    d->cells.clear();
    d->rowids.clear();
    d->written.clear();
    d->cachedFrom = d->pos;
    if (d->cursor && d->cursor->step())
        d->readRow(*d->cursor);
    else
        d->cursor.reset(); // the statement goes back to the connection
}

int Recordset::recordCount() const { return d->rowCount; }

QStringList Recordset::fieldNames() const { return d->names; }

bool Recordset::hasField(const QString& name) const
{
    return d->names.contains(name, Qt::CaseInsensitive);
}

QVariant Recordset::value(const QString& field) const
{
    const int i = d->indexOf(field);
    return value(i);
}

QVariant Recordset::value(int index) const
{
    d->requireCurrent();
    if (index < 0 || index >= d->names.size())
        throw RunError(err::DbFieldNotFound,
                       RunError::describe(err::DbFieldNotFound)
                           + QStringLiteral(" 第 %1 项 语句: %2").arg(index).arg(d->statement));
    if (d->editing && d->pending.contains(index))
        return d->pending.value(index);
    if (!d->written.isEmpty())
        d->readBack(index);
    return d->cells[d->at(d->pos, index)];
}

QVariant Recordset::value(const char* field) const { return value(d->indexOf(field)); }

namespace {

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

bool Recordset::isNull(const QString& field) const { return isNullValue(value(field)); }

bool Recordset::isNull(const char* field) const { return isNullValue(value(field)); }

QString Recordset::text(const QString& field) const { return textOf(value(field)); }

QString Recordset::text(const char* field) const { return textOf(value(field)); }

QString Recordset::textOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        // Shortest text that reads back as the same number, without exponent for usual values.
        QString s = QString::number(v.toDouble(), 'g', 15);
        return s;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

void Recordset::edit()
{
    d->requireCurrent();
    if (d->baseTable.isEmpty())
        throw RunError(3027,
                       QStringLiteral("不能更新。数据库或对象为只读。 语句: ") + d->statement);
    d->editing = true;
    d->pending.clear();
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    const int i = d->indexOf(field);
    if (!d->editing)
        throwNotEditing(field);
    d->pending[i] = value;
}

void Recordset::setValue(const char* field, const QVariant& value)
{
    const int i = d->indexOf(field);
    if (!d->editing)
        throwNotEditing(QString::fromUtf8(field));
    d->pending[i] = value;
}

void Recordset::throwNotEditing(const QString& field) const
{
    throw RunError(3020,
                   QStringLiteral("更新或取消更新时没有 AddNew 或 Edit。 字段 '%1' 语句: %2")
                       .arg(field, d->statement));
}

void Recordset::update()
{
    if (!d->editing)
        throw RunError(
            3020, QStringLiteral("更新或取消更新时没有 AddNew 或 Edit。 语句: ") + d->statement);
    d->requireCurrent();
    if (!d->conn || !d->conn->db)
        throw RunError(3420, QStringLiteral("对象无效或不再设置。 数据库已关闭: ") + d->file());
    if (!d->pending.isEmpty()) {
        QVariantList values;
        values.reserve(d->pending.size() + 1);
        for (auto it = d->pending.cbegin(); it != d->pending.cend(); ++it)
            values << it.value();
        values << d->rowid();
        // One statement text per table and column set, so the connection prepares it once; rows
        // updated in the same columns one after another reuse the text.
        const QList<int> columns = d->pending.keys();
        if (columns != d->updatedColumns) {
            QStringList sets;
            for (int i : columns)
                sets << sql::quoteName(d->origins[i].isEmpty() ? d->names[i] : d->origins[i])
                        + QStringLiteral("=?");
            d->updateSql =
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(d->baseTable, sets.join(u','));
            d->updatedColumns = columns;
        }
        const int changed = sql::run(*d->conn, d->updateSql, values, d->statement);
        if (changed == 0)
            throw RunError(3167, QStringLiteral("记录已被删除。 语句: ") + d->statement);
        // The column's type may have converted the value: the set value stands until the cell is
        // read again, which reads the stored form back.
        for (auto it = d->pending.cbegin(); it != d->pending.cend(); ++it) {
            d->cells[d->at(d->pos, it.key())] = it.value();
            d->written.insert(d->at(d->pos, it.key()));
        }
    }
    d->editing = false;
    d->pending.clear();
}

void Recordset::close()
{
    d->cursor.reset();
    d->written.clear();
    d->cells.clear();
    d->rowCount = 0;
    d->cachedFrom = 0;
    d->rowids.clear();
    d->pos = 0;
    d->editing = false;
    d->pending.clear();
}

} // namespace nv
