/*
 * Classifies a database file from its first 100 bytes, resolves a path text to the SQLite file to
 * open, and manages a Connection's statement cache. resolveDatabaseFile reads the header once and
 * switches on its kind. An SQLite file passes after a length check against the header's page
 * count, a Jet file goes through the importer, whose result is the path to open, and anything else
 * throws. Connection keeps prepared statements by SQL text in prepared_ and texts seen once in
 * ranOnce_. giveBack chooses between keeping and finalising.
 */
#include "platform/sql_file.h"

#include "platform/paths.h"
#include "platform/run_error.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace nv::sql {

namespace {

// Returns empty when the file cannot be opened, and fewer bytes when the file is shorter.
QByteArray header(const QString& nativePath, int size)
{
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return f.read(size);
}

// Reads n bytes at `at` as a big-endian number; for example, bytes 0x10 0x00 give 4096.
quint32 be(const QByteArray& b, int at, int n)
{
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// The kind a file's first 100 bytes tell.
FileKind kindOf(const QByteArray& h)
{
    // The 16 compared bytes include the magic text's terminating null.
    if (h.startsWith(QByteArray("SQLite format 3\0", 16)))
        return FileKind::SQLite;
    if (h.size() >= 19) {
        const QByteArray tag = h.mid(4, 15);
        if (tag == "Standard Jet DB" || tag == "Standard ACE DB")
            return FileKind::Jet;
    }
    return FileKind::Other;
}

// Whether an SQLite file of fileSize bytes, whose first 100 bytes are h, holds fewer pages than its
// header counts.
bool truncated(const QByteArray& h, qint64 fileSize)
{
    // A header shorter than 100 bytes counts as truncated.
    if (h.size() < 100)
        return true;
    quint32 pageSize = be(h, 16, 2);
    // In the SQLite file format, a page-size field of 1 stands for 65536.
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = be(h, 28, 4);
    // The page count at byte 28 is used only when nonzero and when the change counter at byte 24
    // equals the version-valid-for number at byte 92. Otherwise the size cannot be judged, and the
    // file is not called truncated. Example: 4096-byte pages and 10 pages mean a file under 40960
    // bytes is truncated.
    const bool countValid = pages != 0 && be(h, 24, 4) == be(h, 92, 4);
    if (!countValid)
        return false;
    return fileSize < qint64(pageSize) * qint64(pages);
}

} // namespace

FileKind fileKind(const QString& nativePath)
{
    QFileInfo info(nativePath);
    if (!info.exists() || info.isDir())
        return FileKind::Missing;
    return kindOf(header(nativePath, 100));
}

QString resolveDatabaseFile(const QString& pathText, bool readOnly, const Importer& importer)
{
    const QString native = nativePath(pathText);
    const QFileInfo info(native);
    const bool present = info.exists() && !info.isDir();
    const QByteArray h = present ? header(native, 100) : QByteArray();
    switch (present ? kindOf(h) : FileKind::Missing) {
    case FileKind::Missing:
        throw RunError(err::DbCannotOpen, QStringLiteral("找不到文件 '%1'。").arg(native));
    case FileKind::SQLite:
        if (truncated(h, info.size()))
            throw RunError(
                err::DbNotDatabase,
                QStringLiteral("不可识别的数据库格式 '%1'：文件不完整（被截断）。").arg(native));
        return native;
    case FileKind::Jet:
        if (!importer)
            throw RunError(
                err::DbNotDatabase,
                QStringLiteral("不可识别的数据库格式 '%1'：Access/Jet 文件，未安装导入。")
                    .arg(native));
        return importer(native, readOnly);
    case FileKind::Other:
        break;
    }
    throw RunError(
        err::DbNotDatabase,
        QStringLiteral("不可识别的数据库格式 '%1'：既不是 SQLite 也不是 Access/Jet 数据库。")
            .arg(native));
}

Connection::~Connection() { close(); }

void Connection::close()
{
    finalizeAll();
    // Kept statements are finalised before the handle closes. Resetting db to null makes a later
    // close do nothing and makes giveBack finalise instead of keeping.
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

sqlite3_stmt* Connection::takePrepared(const QByteArray& sql) { return prepared_.take(sql); }

void Connection::giveBack(const QByteArray& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    if (!db || prepared_.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    // On the first give-back of a text, the statement is finalised and the text remembered. When
    // the remembered set is full, it is emptied first.
    if (!ranBefore(sql)) {
        sqlite3_finalize(stmt);
        if (ranOnce_.size() >= kMaxPrepared)
            ranOnce_.clear();
        ranOnce_.insert(sql);
        return;
    }
    // Reset and cleared bindings let the next taker start from a fresh statement.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // When the cache is full, every kept statement is finalised before this one is stored.
    if (prepared_.size() >= kMaxPrepared)
        finalizeAll();
    prepared_.insert(sql, stmt);
}

void Connection::finalizeAll()
{
    for (sqlite3_stmt* stmt : std::as_const(prepared_))
        sqlite3_finalize(stmt);
    prepared_.clear();
}

} // namespace nv::sql
