#include "data/jet_import.h"

#include "data/jet_reader.h"
#include "platform/database.h"
#include "platform/run_error.h"
#include "platform/sql_file.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

void removeQuietly(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Missing, SQLite already, or neither: what the caller is told when there is no Jet file to read.
bool needsImport(const QString& path)
{
    switch (sql::fileKind(path)) {
    case sql::FileKind::Missing:
        throw RunError(err::DbCannotOpen, QStringLiteral("找不到文件 '%1'。").arg(path));
    case sql::FileKind::SQLite:
        return false;
    case sql::FileKind::Jet:
        return true;
    case sql::FileKind::Other:
        break;
    }
    throw RunError(err::DbNotDatabase,
                   QStringLiteral("不可识别的数据库格式 '%1'：既不是 SQLite 也不是 Access/Jet 数据库。").arg(path));
}

// The Jet file may be replaced when both it and its folder carry write permission (checked on
// the bits, so that running as root does not rewrite files kept read-only).
bool mayReplace(const QFileInfo& info)
{
    struct stat file {}, folder {};
    const auto anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &file) != 0) return false;
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0) return false;
    return (file.st_mode & anyWrite) && (folder.st_mode & anyWrite)
           && ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
}

// For a folder the program may not write: one temporary copy per source file for this run.
QString importToTemporary(const QString& path)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/nvscore-import-XXXXXX"));
    static QHash<QString, QString> done;
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath() + u'|' + QString::number(info.size()) + u'|'
                        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (auto it = done.constFind(key); it != done.cend() && QFileInfo::exists(*it)) return *it;
    if (!folder.isValid())
        throw RunError(err::PathFileAccess, QStringLiteral("路径/文件访问错误 无法建立临时文件夹以导入 '%1'").arg(path));
    const QString target = folder.filePath(QString::number(done.size()) + u'-' + info.fileName());
    importJetFileTo(path, target);
    done.insert(key, target);
    return target;
}

} // namespace

ImportResult importJetFileTo(const QString& path, const QString& target)
{
    ImportResult r;
    r.path = path;
    if (!needsImport(path)) return r;
    try {
        const JetCopyStats stats = copyJetToSQLite(path, target);
        r.imported = true;
        r.tables = stats.tables;
        r.rows = stats.rows;
    } catch (...) {
        removeQuietly(target);
        throw;
    }
    return r;
}

ImportResult importJetFile(const QString& path)
{
    if (!needsImport(path)) {
        ImportResult r;
        r.path = path;
        return r;
    }
    const QFileInfo info(path);
    if (!mayReplace(info))
        throw RunError(err::PathFileAccess,
                       QStringLiteral("路径/文件访问错误 '%1' 或其文件夹是只读的，不能以导入的文件替换").arg(path));
    QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw RunError(err::PathFileAccess,
                       QStringLiteral("路径/文件访问错误 无法在 '%1' 中写入导入文件: %2").arg(info.absolutePath(), tmp.errorString()));
    const QString temp = tmp.fileName();
    tmp.close();
    ImportResult r = importJetFileTo(path, temp);

    // The original stays beside the new file; the new file then takes the name in one step, so
    // the name always points at a whole database.
    const QString jetName = info.absoluteFilePath() + QStringLiteral(".jet");
    QFile::remove(jetName);
    const QByteArray original = QFile::encodeName(info.absoluteFilePath());
    if (::link(original.constData(), QFile::encodeName(jetName).constData()) != 0
        && !QFile::copy(info.absoluteFilePath(), jetName)) {
        removeQuietly(temp);
        throw RunError(err::PathFileAccess, QStringLiteral("路径/文件访问错误 无法保留原文件为 '%1'").arg(jetName));
    }
    QFile(temp).setPermissions(QFile(info.absoluteFilePath()).permissions());
    if (std::rename(QFile::encodeName(temp).constData(), original.constData()) != 0) {
        const int e = errno;
        removeQuietly(temp);
        throw RunError(err::PathFileAccess, QStringLiteral("路径/文件访问错误 无法以 '%1' 替换: %2")
                                                .arg(info.absoluteFilePath(), QString::fromLocal8Bit(strerror(e))));
    }
    return r;
}

QList<ImportResult> importTree(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString lower = f.toLower();
        if (lower.endsWith(QLatin1String(".mdb")) || lower.endsWith(QLatin1String(".accdb"))) files << f;
    }
    files.sort();
    QList<ImportResult> results;
    for (const QString& f : files) {
        try {
            results << importJetFile(f);
        } catch (const RunError& e) {
            ImportResult r;
            r.path = f;
            r.error = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            results << r;
        }
    }
    return results;
}

void installJetImport()
{
    Database::setJetImporter([](const QString& nativePath, bool) -> QString {
        try {
            importJetFile(nativePath);
            return nativePath;
        } catch (const RunError& e) {
            // A folder we may not write in: import for this run only.
            if (e.number() != err::PathFileAccess) throw;
            return importToTemporary(nativePath);
        }
    });
}

} // namespace nv
