#include "platform/database.h"

#include "platform/database_impl.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/sql_dialect.h"
#include "platform/sql_statement.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace nv {

namespace {

Database::JetImporter& importerSlot()
{
    static Database::JetImporter importer;
    return importer;
}

// Once per process, before the engine starts: no memory statistics (each allocation would take a
// global mutex to count itself), and no page-cache block set aside for each connection when it
// opens (the pass opens four databases, most of which it reads a few pages of: each block was
// written through at once, costing about 85 page faults on a one-question pass); pages are taken
// as they are read instead. Connections are opened without per-call mutexes, since one thread
// owns each of them.
void configureEngineOnce()
{
    static const bool configured = [] {
        // Either is refused only when the engine has started already; it then keeps its
        // defaults, which change how fast it is, not what it does.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)configured;
}

int& busyTimeout()
{
    static int ms = 3000;
    return ms;
}

QString declaredTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Long:
    case FieldType::Integer:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
    case FieldType::Double:
        return QStringLiteral("REAL");
    case FieldType::Text:
    case FieldType::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Binary:
        return QStringLiteral("BLOB");
    }
    return QString();
}

// A copied text column keeps comparing without regard to letter case.
QString copiedColumnType(const QString& declType)
{
    const QString t = declType.toUpper();
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))
        || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
        return declType + QStringLiteral(" COLLATE NOCASE");
    return declType;
}

QStringList columnsOf(sqlite3* db, const QString& source, const QString& file, const QString& shown)
{
    sql::Statement st(db, QStringLiteral("select * from ") + source + QStringLiteral(" limit 0"),
                      file, shown);
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnName(i);
    return names;
}

// A write the file refused (a full disk, an I/O error) may make the engine roll the whole
// transaction back by itself: no transaction is open any more although levels were begun.
bool rolledBackByEngine(sqlite3* db) { return sqlite3_get_autocommit(db) != 0; }

} // namespace

sql::Connection& Database::Impl::live() const
{
    db();
    return *conn;
}

sqlite3* Database::Impl::db() const
{
    if (!conn || !conn->db)
        throw RunError(3420,
                       QStringLiteral("对象无效或不再设置。 数据库已关闭: %1")
                           .arg(conn ? conn->file : QString()));
    return conn->db;
}

sql::Importer currentJetImporter() { return importerSlot(); }

AttachGuard::AttachGuard(sql::Connection& conn, const QList<sql::Attachment>& attachments,
                         const QString& shown)
    : conn_(conn)
{
    if (!attachments.isEmpty() && !conn_.db)
        throw RunError(3420,
                       QStringLiteral("对象无效或不再设置。 数据库已关闭: %1").arg(conn_.file));
    for (const auto& a : attachments) {
        const QString file = sql::resolveDatabaseFile(a.fileText, true, currentJetImporter());
        sql::run(conn_.db, QStringLiteral("ATTACH DATABASE ? AS ") + a.alias, conn_.file, {file},
                 shown);
        attached_ << a.alias;
    }
}

AttachGuard::~AttachGuard()
{
    if (!conn_.db)
        return;
    for (const auto& alias : attached_) {
        const QByteArray s = ("DETACH DATABASE " + alias).toUtf8();
        sqlite3_exec(conn_.db, s.constData(), nullptr, nullptr, nullptr);
    }
}

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() { close(); }

std::unique_ptr<Database> Database::open(const QString& pathText, const OpenOptions& options)
{
    // The connect text (";pwd=...") is accepted as the original engine's was; SQLite files carry no
    // password, so it is not needed.
    const QString file = sql::resolveDatabaseFile(pathText, options.readOnly, importerSlot());
    std::unique_ptr<Database> db(new Database);
    db->d->conn = std::make_shared<sql::Connection>();
    db->d->conn->file = file;
    db->d->conn->readOnly = options.readOnly;
    sqlite3* h = nullptr;
    configureEngineOnce();
    const int flags =
        (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.toUtf8().constData(), &h, flags, nullptr);
    db->d->conn->db = h;
    if (rc != SQLITE_OK)
        sql::fail(h, rc, file, QString());
    sqlite3_busy_timeout(h, busyTimeout());
    if (options.exclusive) {
        sql::run(h, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), file);
        if (!options.readOnly) {
            sql::run(h, QStringLiteral("BEGIN EXCLUSIVE"), file);
            sql::run(h, QStringLiteral("COMMIT"), file);
        }
    }
    // Reading the schema proves the file is a database we can use and that nobody holds it locked.
    sql::run(h, QStringLiteral("select count(*) from sqlite_master"), file);
    return db;
}

std::unique_ptr<Database> Database::create(const QString& pathText)
{
    const QString file = nativePath(pathText);
    if (QFileInfo::exists(file))
        throw RunError(3204, QStringLiteral("数据库已存在: %1").arg(file));
    std::unique_ptr<Database> db(new Database);
    db->d->conn = std::make_shared<sql::Connection>();
    db->d->conn->file = file;
    sqlite3* h = nullptr;
    configureEngineOnce();
    int rc =
        sqlite3_open_v2(file.toUtf8().constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db->d->conn->db = h;
    if (rc != SQLITE_OK)
        sql::fail(h, rc, file, QString());
    sqlite3_busy_timeout(h, busyTimeout());
    // Write the header now, so the new file is recognised as a database before any table exists.
    sql::run(h, QStringLiteral("CREATE TABLE nv_new_file__(x)"), file);
    sql::run(h, QStringLiteral("DROP TABLE nv_new_file__"), file);
    return db;
}

int Database::execute(const QString& sqlText, const QVariantList& params)
{
    const sql::Translation tr = sql::translate(sqlText);
    sqlite3* h = d->db();
    AttachGuard attach(*d->conn, tr.attachments, sqlText);
    if (!tr.intoTable.isEmpty())
        return selectInto(sqlText, tr.intoTable, tr.selectPart, params, nullptr);
    // "insert into T select * from S": the original engine matched the columns by name, so tables
    // whose columns stand in another order (or that have extra ones) still copy correctly.
    // The pattern is compiled on its first match, so only a statement that could match asks it.
    static const QRegularExpression insertAll(
        QStringLiteral("^insert\\s+into\\s+(\\S+)\\s+select\\s+\\*\\s+from\\s+(\\S+)$"),
        QRegularExpression::CaseInsensitiveOption);
    const bool mayCopyAll =
        tr.sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive) && tr.sql.contains(u'*');
    if (auto m = mayCopyAll ? insertAll.match(tr.sql) : QRegularExpressionMatch(); m.hasMatch()) {
        const QStringList targetCols = columnsOf(h, m.captured(1), d->file(), sqlText);
        const QStringList sourceCols = columnsOf(h, m.captured(2), d->file(), sqlText);
        QStringList common;
        for (const QString& c : targetCols)
            for (const QString& s : sourceCols)
                if (c.compare(s, Qt::CaseInsensitive) == 0)
                    common << sql::quoteName(c);
        if (!common.isEmpty()) {
            const QString list = common.join(u',');
            return sql::run(d->live(),
                            QStringLiteral("insert into %1 (%2) select %2 from %3")
                                .arg(m.captured(1), list, m.captured(2)),
                            params, sqlText);
        }
    }
    return sql::run(d->live(), tr.sql, params, sqlText);
}

int Database::copyWithAddedField(const QString& sqlText, FieldType addedType,
                                 const QVariantList& params)
{
    const sql::Translation tr = sql::translate(sqlText);
    if (tr.intoTable.isEmpty() || !tr.attachments.isEmpty())
        throw RunError(
            3075,
            QStringLiteral("复制表的语句应为 select ... into，且不读其他文件: %1").arg(sqlText));
    return selectInto(sqlText, tr.intoTable, tr.selectPart, params, &addedType);
}

// The copy: the new table defined from the select's columns (each with its declared type, texts
// compared ignoring case), then filled by it in the same savepoint. An added field stands last,
// defined as addField defines it and joined as the engine joins a column it adds.
int Database::selectInto(const QString& sqlText, const QString& intoTable,
                         const QString& selectPart, const QVariantList& params,
                         const FieldType* addedType)
{
    sqlite3* h = d->db();
    if (tableExists(intoTable))
        throw RunError(err::DbTableExists,
                       QStringLiteral("表 '%1' 已存在。 语句: %2 文件: %3")
                           .arg(intoTable, sqlText, d->file()));
    QStringList columns;
    QString added;
    {
        sql::Statement sel(h, selectPart, d->file(), sqlText);
        const int copied = sel.columnCount() - (addedType ? 1 : 0);
        for (int i = 0; i < copied; ++i)
            columns << (sql::quoteName(sel.columnName(i)) + u' '
                        + copiedColumnType(sel.declaredType(i)))
                           .trimmed();
        if (addedType)
            added = QStringLiteral(", ") + sql::quoteName(sel.columnName(copied)) + u' '
                + declaredTypeOf(*addedType);
    }
    const QString target = QStringLiteral("main.") + sql::quoteName(intoTable);
    sql::run(h, QStringLiteral("SAVEPOINT nv_select_into"), d->file());
    try {
        sql::run(h,
                 QStringLiteral("CREATE TABLE ") + target + QStringLiteral(" (")
                     + columns.join(u',') + added + u')',
                 d->file(), {}, sqlText);
        int n = sql::run(h, QStringLiteral("INSERT INTO ") + target + u' ' + selectPart, d->file(),
                         params, sqlText);
        sql::run(h, QStringLiteral("RELEASE nv_select_into"), d->file());
        return n;
    } catch (const RunError& e) {
        // The half-made copy is undone; should undoing fail too, the error says so, since the
        // copy then stays in the file.
        char* message = nullptr;
        if (sqlite3_exec(h, "ROLLBACK TO nv_select_into; RELEASE nv_select_into", nullptr, nullptr,
                         &message)
            != SQLITE_OK) {
            const QString reason = QString::fromUtf8(message ? message : "?");
            sqlite3_free(message);
            throw e.naming(QStringLiteral("复制表 '%1' 未能撤销: %2").arg(intoTable, reason));
        }
        throw;
    }
}

bool Database::hasUniqueIndex(const QString& table, const QString& column)
{
    // Two plain pragmas: the same question as one query over the pragma functions, which costs
    // the engine several times as much to prepare.
    sql::Statement indexes(
        d->live(), QStringLiteral("PRAGMA main.index_list(") + sql::quoteName(table) + u')');
    while (indexes.step()) {
        // seq, name, unique, origin, partial
        if (indexes.value(2).toInt() == 0 || indexes.value(4).toInt() != 0)
            continue;
        sql::Statement columns(d->live(),
                               QStringLiteral("PRAGMA main.index_info(")
                                   + sql::quoteName(indexes.value(1).toString()) + u')');
        int count = 0;
        bool named = false;
        while (columns.step()) {
            ++count;
            // seqno, cid, name
            // Letter case ignored as the engine's nocase does: ASCII letters only.
            named = sqlite3_stricmp(columns.value(2).toString().toUtf8().constData(),
                                    column.toUtf8().constData())
                == 0;
        }
        if (count == 1 && named)
            return true;
    }
    return false;
}

QList<TableDef> Database::tableDefs()
{
    sql::Statement st(
        d->live(),
        QStringLiteral("select name from main.sqlite_master where type='table' "
                       "and name not like 'sqlite\\_%' escape '\\' order by name collate nocase"));
    QList<TableDef> defs;
    while (st.step())
        defs.append({st.value(0).toString(), 0});
    return defs;
}

bool Database::tableExists(const QString& name)
{
    sql::Statement st(
        d->live(),
        QStringLiteral("select 1 from main.sqlite_master where type in ('table','view') "
                       "and name = ? collate nocase"));
    st.bindAll({name});
    return st.step();
}

QStringList Database::fieldNames(const QString& table)
{
    if (!tableExists(table))
        throw RunError(
            err::DbNoTable,
            QStringLiteral("数据库引擎找不到输入表或查询 '%1'。 文件: %2").arg(table, d->file()));
    sql::Statement st(d->live(), QStringLiteral("select name from pragma_table_info(?, 'main')"));
    st.bindAll({table});
    QStringList names;
    while (st.step())
        names << st.value(0).toString();
    return names;
}

bool Database::fieldExists(const QString& table, const QString& field)
{
    return fieldNames(table).contains(field, Qt::CaseInsensitive);
}

void Database::addField(const QString& table, const QString& field, FieldType type, int size)
{
    if (fieldExists(table, field))
        throw RunError(err::DbFieldExists,
                       QStringLiteral("无法定义字段多次。 字段 '%1' 已在表 '%2' 中。 文件: %3")
                           .arg(field, table, d->file()));
    sql::run(d->db(),
             QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3")
                 .arg(sql::quoteName(table), sql::quoteName(field), declaredTypeOf(type)),
             d->file());
}

void Database::beginTransaction()
{
    // The write lock is taken at the start, where the busy time-out waits for another writer. A
    // deferred transaction that has read first cannot wait: the engine refuses the upgrade at once
    // to rule out a deadlock, and the run would fail on a lock held for a moment.
    begin(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::beginReadTransaction() { begin(QStringLiteral("BEGIN")); }

// Opens the outermost transaction with `outermost` (a read-only file takes no write lock), or a
// savepoint inside an open one.
void Database::begin(const QString& outermost)
{
    sql::Connection& conn = d->live();
    if (d->transactionDepth == 0)
        sql::run(conn, conn.readOnly ? QStringLiteral("BEGIN") : outermost);
    else
        sql::run(conn, QStringLiteral("SAVEPOINT nv_level%1").arg(d->transactionDepth));
    ++d->transactionDepth;
}

void Database::commit()
{
    if (d->transactionDepth == 0)
        throw RunError(3034, QStringLiteral("尚未开始事务。 文件: %1").arg(d->file()));
    --d->transactionDepth;
    if (rolledBackByEngine(d->db()))
        throw RunError(3043,
                       QStringLiteral("磁盘或网络错误。 一次写入失败后数据库引擎撤销了整个事务，"
                                      "其中的写入都没有保存 文件: %1")
                           .arg(d->file()));
    if (d->transactionDepth == 0)
        sql::run(d->live(), QStringLiteral("COMMIT"));
    else
        sql::run(d->live(), QStringLiteral("RELEASE nv_level%1").arg(d->transactionDepth));
}

void Database::rollback()
{
    if (d->transactionDepth == 0)
        throw RunError(3034, QStringLiteral("尚未开始事务。 文件: %1").arg(d->file()));
    --d->transactionDepth;
    if (rolledBackByEngine(d->db()))
        return; // nothing is left to roll back
    if (d->transactionDepth == 0) {
        sql::run(d->live(), QStringLiteral("ROLLBACK"));
    } else {
        sql::run(d->live(), QStringLiteral("ROLLBACK TO nv_level%1").arg(d->transactionDepth));
        sql::run(d->live(), QStringLiteral("RELEASE nv_level%1").arg(d->transactionDepth));
    }
}

QString Database::path() const { return d->conn ? d->conn->file : QString(); }

void Database::close()
{
    if (d && d->conn)
        d->conn->close();
    if (d)
        d->transactionDepth = 0;
}

void Database::releaseCache()
{
    if (sqlite3* h = handle())
        sqlite3_db_release_memory(h);
}

sqlite3* Database::handle() { return d->conn ? d->conn->db : nullptr; }

void Database::setJetImporter(JetImporter importer) { importerSlot() = std::move(importer); }

void Database::setBusyTimeout(int milliseconds) { busyTimeout() = milliseconds; }

QString Database::translate(const QString& sqlText) { return sql::translate(sqlText).sql; }

} // namespace nv
