#include "data/jet_reader.h"

#include "platform/run_error.h"
#include "platform/sql_dialect.h"
#include "platform/sql_statement.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mdbtools.h>
#include <memory>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace nv {

namespace {

// Memo texts longer than this would be cut by libmdb's bound copy; the import refuses rather
// than store a shortened text.
constexpr size_t kBindSize = 16 * 1024 * 1024;

[[noreturn]] void unreadable(const QString& jetPath, const QString& why)
{
    throw RunError(err::DbNotDatabase,
                   QStringLiteral("不可识别的数据库格式 '%1'：%2").arg(jetPath, why));
}

QString declaredType(int colType)
{
    switch (colType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return QStringLiteral("REAL");
    case MDB_DATETIME:
        return QStringLiteral("DATETIME");
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case MDB_BINARY:
    case MDB_OLE:
        return QStringLiteral("BLOB");
    default:
        return QString();
    }
}

template <typename T>
T readLE(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v); // files are little-endian, as is this machine
    return v;
}

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Jet 3 stores texts in the code page of its header (936 for Chinese files); libmdb converts them
// with the code page named in MDB_JET3_CHARSET, so name the header's one unless the user did.
void useHeaderCodePage(MdbHandle* mdb)
{
    if (mdb->f->jet_version != MDB_VER_JET3 || std::getenv("MDB_JET3_CHARSET"))
        return;
    const int cp = mdb->f->code_page;
    if (cp <= 0)
        return;
    const QByteArray name = "CP" + QByteArray::number(cp);
    setenv("MDB_JET3_CHARSET", name.constData(), 1);
    mdb_iconv_close(mdb);
    mdb_iconv_init(mdb);
    unsetenv("MDB_JET3_CHARSET");
}

// A Jet file is whole pages; a shorter tail means the file was cut off.
void checkWholePages(MdbHandle* mdb, const QString& jetPath)
{
    const qint64 size = QFileInfo(jetPath).size();
    const qint64 page = mdb->fmt->pg_size;
    if (page <= 0 || size < page * 2 || size % page != 0)
        unreadable(jetPath, QStringLiteral("文件不完整（%1 字节不是整页）").arg(size));
}

// libmdb tells of pages it could not read or rows it could not make sense of only on standard
// error, and then carries on with what it has. While a file is read, standard error goes to a
// memory file; anything found there means the file was not read whole.
class LibmdbComplaints {
public:
    LibmdbComplaints()
    {
        std::fflush(stderr);
        memory_ = ::memfd_create("libmdb-complaints", MFD_CLOEXEC);
        saved_ = memory_ >= 0 ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0)
            ::dup2(memory_, STDERR_FILENO);
    }
    ~LibmdbComplaints()
    {
        restore();
        if (memory_ >= 0)
            ::close(memory_);
    }
    // The first complaint (empty when there was none). libmdb also warns of usage-map pages that
    // belong to another table, which sound files can hold after rows were deleted; what such a
    // page would have cost shows in the row counts, so that warning alone is not a complaint.
    QString first()
    {
        restore();
        if (memory_ < 0)
            return QString();
        const off_t size = std::min<off_t>(::lseek(memory_, 0, SEEK_END), 16 * 1024 * 1024);
        QByteArray all(size > 0 ? qsizetype(size) : 0, '\0');
        const ssize_t n = ::pread(memory_, all.data(), all.size(), 0);
        all.truncate(n > 0 ? int(n) : 0);
        for (const QByteArray& line : all.split('\n')) {
            const QByteArray text = line.trimmed();
            if (!text.isEmpty() && !text.contains("from map doesn't match"))
                return QString::fromLocal8Bit(text);
        }
        return QString();
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int memory_ = -1;
    int saved_ = -1;
};

// The catalogue is the rows of MSysObjects (table definition on page 2); a catalogue that comes up
// short of the row count that definition holds was not read whole.
void checkWholeCatalogue(MdbHandle* mdb, const QString& jetPath)
{
    MdbCatalogEntry msysobj{};
    msysobj.mdb = mdb;
    msysobj.object_type = MDB_TABLE;
    msysobj.table_pg = 2;
    std::strcpy(msysobj.object_name, "MSysObjects");
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(&msysobj));
    if (!table)
        unreadable(jetPath, QStringLiteral("目录表 MSysObjects 无法读取"));
    if (mdb->num_catalog != table->num_rows)
        unreadable(jetPath,
                   QStringLiteral("目录只读到 %1 项，应有 %2 项（文件不完整）")
                       .arg(mdb->num_catalog)
                       .arg(table->num_rows));
}

class Writer {
public:
    explicit Writer(const QString& path) : path_(path)
    {
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            sql::fail(db_, rc, path_, QString());
        // A new file that only takes the original's name once complete: no journal needed.
        sql::run(db_, QStringLiteral("PRAGMA journal_mode=OFF"), path_);
        sql::run(db_, QStringLiteral("PRAGMA synchronous=OFF"), path_);
        sql::run(db_, QStringLiteral("BEGIN"), path_);
    }
    ~Writer() { sqlite3_close_v2(db_); }
    void finish() { sql::run(db_, QStringLiteral("COMMIT"), path_); }
    sqlite3* db() { return db_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    sqlite3* db_ = nullptr;
};

qint64 copyTable(MdbHandle* mdb, MdbCatalogEntry* entry, Writer& out, const QString& jetPath)
{
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
    const QString tableName = QString::fromUtf8(entry->object_name);
    if (!table)
        unreadable(jetPath, QStringLiteral("表 '%1' 无法读取").arg(tableName));
    // A damaged definition gives no column list, or one shorter than the count it states.
    if (!mdb_read_columns(table.get()) || !table->columns || table->columns->len != table->num_cols
        || table->num_cols == 0)
        unreadable(jetPath, QStringLiteral("表 '%1' 的字段定义无法读取").arg(tableName));
    if (mdb_rewind_table(table.get()) != 0)
        unreadable(jetPath, QStringLiteral("表 '%1' 无法读取").arg(tableName));
    const int n = int(table->num_cols);

    QStringList defs, marks;
    std::vector<MdbColumn*> cols(n);
    std::vector<std::unique_ptr<char[]>> buffers(n);
    std::vector<int> lengths(n, 0);
    for (int i = 0; i < n; ++i) {
        cols[i] = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        defs << (sql::quoteName(QString::fromUtf8(cols[i]->name)) + u' '
                 + declaredType(cols[i]->col_type))
                    .trimmed();
        marks << QStringLiteral("?");
        const int t = cols[i]->col_type;
        const bool bound = t == MDB_TEXT || t == MDB_MEMO || t == MDB_OLE || t == MDB_NUMERIC
            || t == MDB_REPID || declaredType(t).isEmpty();
        if (bound) {
            buffers[i].reset(new char[kBindSize]);
            buffers[i][0] = 0;
            if (mdb_bind_column(table.get(), i + 1, buffers[i].get(), &lengths[i]) < 0)
                unreadable(jetPath,
                           QStringLiteral("表 '%1' 字段 '%2' 无法读取")
                               .arg(tableName, QString::fromUtf8(cols[i]->name)));
        }
    }
    const QString name = sql::quoteName(tableName);
    sql::run(out.db(), QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(u',')),
             out.path());
    sql::Statement insert(out.db(),
                          QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(u',')),
                          out.path());

    std::vector<MdbField> fields(256 + n); // a row may still hold deleted columns
    std::vector<int> fieldOf(n, -1);
    qint64 rows = 0;
    while (mdb_fetch_row(table.get())) {
        // The raw row tells Null from empty and holds the exact bytes of fixed-size values.
        int start = 0;
        size_t len = 0;
        if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &len) != 0)
            unreadable(jetPath, QStringLiteral("表 '%1' 的行无法读取").arg(tableName));
        const int cracked = mdb_crack_row(table.get(), start, len, fields.data());
        if (cracked < 0)
            unreadable(jetPath, QStringLiteral("表 '%1' 的行无法读取").arg(tableName));
        std::fill(fieldOf.begin(), fieldOf.end(), -1);
        for (int f = 0; f < cracked && f < int(fields.size()); ++f)
            if (fields[f].colnum >= 0 && fields[f].colnum < n)
                fieldOf[fields[f].colnum] = f;

        QVariantList values(n);
        std::vector<int> ole;
        for (int i = 0; i < n; ++i) {
            const int t = cols[i]->col_type;
            const int f = fieldOf[i];
            const bool isNull = f < 0 || fields[f].is_null;
            if (t == MDB_BOOL) {
                values[i] = isNull ? 0 : -1; // a Jet boolean is its null bit; True is -1
                continue;
            }
            if (isNull)
                continue;
            const unsigned char* p = mdb->pg_buf + fields[f].start;
            const int siz = fields[f].siz;
            switch (t) {
            case MDB_BYTE:
                values[i] = qlonglong(p[0]);
                break;
            case MDB_INT:
                values[i] = qlonglong(readLE<int16_t>(p));
                break;
            case MDB_LONGINT:
            case MDB_COMPLEX:
                values[i] = qlonglong(readLE<int32_t>(p));
                break;
            case MDB_MONEY:
                values[i] = double(readLE<int64_t>(p)) / 10000.0;
                break;
            case MDB_FLOAT: // a single keeps the digits it shows (2.3, not 2.2999999523)
                values[i] = QString::number(readLE<float>(p), 'g', 7).toDouble();
                break;
            case MDB_DOUBLE:
                values[i] = readLE<double>(p);
                break;
            case MDB_DATETIME:
                values[i] = jetDateText(readLE<double>(p));
                break;
            case MDB_BINARY:
                values[i] = QByteArray(reinterpret_cast<const char*>(p), siz);
                break;
            case MDB_OLE:
                ole.push_back(i);
                break;
            case MDB_NUMERIC:
                values[i] = QString::fromUtf8(buffers[i].get(), lengths[i]).toDouble();
                break;
            default: {
                if (size_t(lengths[i]) + 1 >= kBindSize)
                    unreadable(jetPath,
                               QStringLiteral("表 '%1' 字段 '%2' 的文本超过 %3 字节")
                                   .arg(tableName, QString::fromUtf8(cols[i]->name))
                                   .arg(kBindSize));
                values[i] = QString::fromUtf8(buffers[i].get(), lengths[i]);
            }
            }
        }
        // Long binary values last: reading them moves through other pages.
        for (int i : ole) {
            size_t size = 0;
            void* data = mdb_ole_read_full(mdb, cols[i], &size);
            values[i] =
                data ? QByteArray(static_cast<const char*>(data), qsizetype(size)) : QByteArray("");
            std::free(data);
        }
        for (int i = 0; i < n; ++i)
            insert.bind(i + 1, values[i]);
        insert.step();
        sqlite3_reset(insert.raw());
        ++rows;
    }
    // A file cut short at a page boundary still opens; its tables then come up short of the count
    // their definitions hold.
    if (rows < qint64(table->num_rows))
        unreadable(jetPath,
                   QStringLiteral("表 '%1' 只读到 %2 行，应有 %3 行（文件不完整）")
                       .arg(tableName)
                       .arg(rows)
                       .arg(table->num_rows));
    return rows;
}

} // namespace

QString jetDateText(double days)
{
    const double whole = std::trunc(days);
    qint64 secs = std::llround(std::fabs(days - whole) * 86400.0);
    QDate d = QDate(1899, 12, 30).addDays(qint64(whole));
    if (secs >= 86400) {
        d = d.addDays(1);
        secs -= 86400;
    }
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' '
        + QTime(0, 0).addSecs(int(secs)).toString(QStringLiteral("HH:mm:ss"));
}

JetCopyStats copyJetToSQLite(const QString& jetPath, const QString& sqlitePath)
{
    LibmdbComplaints complaints;
    // Whatever stopped the read, libmdb's own account of it says most about the file.
    auto withComplaint = [&](const RunError& e) {
        const QString complaint = complaints.first();
        if (complaint.isEmpty() || e.number() != err::DbNotDatabase)
            return e;
        return RunError(e.number(),
                        QStringLiteral("%1（libmdb: %2）").arg(e.description(), complaint));
    };
    try {
        std::unique_ptr<MdbHandle, MdbCloser> mdb(
            mdb_open(QFile::encodeName(jetPath).constData(), MDB_NOFLAGS));
        if (!mdb)
            unreadable(jetPath, QStringLiteral("libmdb 无法打开"));
        checkWholePages(mdb.get(), jetPath);
        useHeaderCodePage(mdb.get());
        mdb_set_bind_size(mdb.get(), kBindSize);
        if (!mdb_read_catalog(mdb.get(), MDB_ANY) || !mdb->catalog)
            unreadable(jetPath, QStringLiteral("目录无法读取"));
        checkWholeCatalogue(mdb.get(), jetPath);

        Writer out(sqlitePath);
        JetCopyStats stats;
        for (guint i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
                continue;
            stats.rows += copyTable(mdb.get(), entry, out, jetPath);
            ++stats.tables;
        }
        if (!complaints.first().isEmpty())
            unreadable(jetPath, QStringLiteral("读取出错"));
        out.finish();
        return stats;
    } catch (const RunError& e) {
        throw withComplaint(e);
    }
}

} // namespace nv
