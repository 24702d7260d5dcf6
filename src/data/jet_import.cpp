#include "data/jet_import.h"

#include "data/jet_reader.h"
#include "platform/database.h"
#include "platform/process.h"
#include "platform/run_error.h"
#include "platform/sql_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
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
    throw RunError(
        err::DbNotDatabase,
        QStringLiteral("不可识别的数据库格式 '%1'：既不是 SQLite 也不是 Access/Jet 数据库。")
            .arg(path));
}

// The Jet file may be replaced when both it and its folder carry write permission (checked on
// the bits, so that running as root does not rewrite files kept read-only).
bool mayReplace(const QFileInfo& info)
{
    struct stat file {
    }, folder{};
    const auto anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &file) != 0)
        return false;
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0)
        return false;
    return (file.st_mode & anyWrite) && (folder.st_mode & anyWrite)
        && ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
}

[[noreturn]] void childFailed(const QString& path, const QString& why)
{
    throw RunError(err::DbNotDatabase,
                   QStringLiteral("不可识别的数据库格式 '%1'：%2").arg(path, why));
}

// Runs the read in a nvscore-import child and turns every way it can end into the stats or a
// RunError naming the file. The child answers on one line: "imported TABLES ROWS" or
// "error NUMBER DESCRIPTION".
JetCopyStats copyInChild(const QString& path, const QString& target, const JetImportTool& tool)
{
    Process child;
    child.keepOutput(true);
    if (!child.start(tool.program, {QStringLiteral("--copy"), path, target}))
        childFailed(path, QStringLiteral("无法启动导入程序 '%1'").arg(tool.program));
    const int timeoutMs = jetReadTimeoutMs(tool, QFileInfo(path).size());
    const ProcessResult end = child.wait(timeoutMs);
    switch (end.end) {
    case ProcessEnd::Hang:
        child.terminate();
        childFailed(path, QStringLiteral("读取 %1 毫秒后仍未完成，已中止").arg(timeoutMs));
    case ProcessEnd::Crashed:
        childFailed(path, QStringLiteral("读取时 libmdb 异常终止（文件已损坏）"));
    case ProcessEnd::StartFailed:
        childFailed(path, QStringLiteral("无法启动导入程序 '%1'").arg(tool.program));
    case ProcessEnd::Finished:
        break;
    }
    const QString answer = QString::fromUtf8(child.output()).trimmed();
    const QStringList words = answer.split(u' ');
    if (end.exitCode == 0 && words.size() == 3 && words[0] == QLatin1String("imported")) {
        bool tablesOk = false, rowsOk = false;
        JetCopyStats stats;
        stats.tables = words[1].toInt(&tablesOk);
        stats.rows = words[2].toLongLong(&rowsOk);
        if (tablesOk && rowsOk)
            return stats;
    }
    if (end.exitCode != 0 && words.size() >= 2 && words[0] == QLatin1String("error")) {
        bool ok = false;
        const int number = words[1].toInt(&ok);
        if (ok)
            throw RunError(number, answer.section(u' ', 2));
    }
    childFailed(path,
                QStringLiteral("导入程序 '%1' 的回答无法识别（退出码 %2）：%3")
                    .arg(tool.program)
                    .arg(end.exitCode)
                    .arg(answer.left(200)));
}

// For a folder the program may not write: one temporary copy per source file for this run.
QString importToTemporary(const QString& path, const JetImportTool& tool)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/nvscore-import-XXXXXX"));
    static QHash<QString, QString> done;
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath() + u'|' + QString::number(info.size()) + u'|'
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (auto it = done.constFind(key); it != done.cend() && QFileInfo::exists(*it))
        return *it;
    if (!folder.isValid())
        throw RunError(err::PathFileAccess,
                       QStringLiteral("路径/文件访问错误 无法建立临时文件夹以导入 '%1'").arg(path));
    const QString target = folder.filePath(QString::number(done.size()) + u'-' + info.fileName());
    importJetFileTo(path, target, tool);
    done.insert(key, target);
    return target;
}

} // namespace

JetImportTool defaultJetImportTool()
{
    const QString name = QStringLiteral("nvscore-import");
    QString folder;
    if (QCoreApplication::instance()) {
        folder = QCoreApplication::applicationDirPath();
    } else {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        folder = QFileInfo(exe).absolutePath();
    }
    JetImportTool tool;
    tool.program = folder + u'/' + name;
    const QString built = QDir::cleanPath(folder + QStringLiteral("/../tools/") + name);
    if (!QFileInfo::exists(tool.program) && QFileInfo::exists(built))
        tool.program = built;
    return tool;
}

int jetReadTimeoutMs(const JetImportTool& tool, qint64 bytes)
{
    const qint64 mib = std::max<qint64>(0, bytes) / (1024 * 1024);
    const qint64 ms = qint64(tool.minTimeoutMs) + mib * tool.msPerMiB;
    return int(std::clamp<qint64>(ms, 1, tool.timeoutMs));
}

qint64 jetReadMemoryLimit(qint64 bytes)
{
    // Address space, not memory used: libmdb reserves large buffers it never touches (a whole
    // nwind.mdb fails at 4 GiB, reads at 16 GiB). The limit stops a damaged file's endless
    // growth, not a large legitimate read.
    constexpr qint64 GiB = qint64(1) << 30;
    return std::clamp<qint64>(16 * GiB + 1024 * std::max<qint64>(0, bytes), 16 * GiB, 64 * GiB);
}

ImportResult importJetFileTo(const QString& path, const QString& target, const JetImportTool& tool)
{
    ImportResult r;
    r.path = path;
    if (!needsImport(path))
        return r;
    try {
        const JetCopyStats stats = copyInChild(path, target, tool);
        r.imported = true;
        r.tables = stats.tables;
        r.rows = stats.rows;
    } catch (...) {
        removeQuietly(target);
        throw;
    }
    return r;
}

ImportResult importJetFile(const QString& path, const JetImportTool& tool)
{
    if (!needsImport(path)) {
        ImportResult r;
        r.path = path;
        return r;
    }
    const QFileInfo info(path);
    if (!mayReplace(info))
        throw RunError(
            err::PathFileAccess,
            QStringLiteral("路径/文件访问错误 '%1' 或其文件夹是只读的，不能以导入的文件替换")
                .arg(path));
    // What an import of this file that was killed left beside it goes first.
    const QString temporaryPrefix = QStringLiteral(".") + info.fileName() + u'.';
    for (const QFileInfo& left :
         QDir(info.absolutePath())
             .entryInfoList({temporaryPrefix + QStringLiteral("??????")},
                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        removeQuietly(left.absoluteFilePath());
    QTemporaryFile tmp(info.absolutePath() + u'/' + temporaryPrefix + QStringLiteral("XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw RunError(err::PathFileAccess,
                       QStringLiteral("路径/文件访问错误 无法在 '%1' 中写入导入文件: %2")
                           .arg(info.absolutePath(), tmp.errorString()));
    const QString temp = tmp.fileName();
    tmp.close();
    ImportResult r = importJetFileTo(path, temp, tool);

    // The original stays beside the new file; the new file then takes the name in one step, so
    // the name always points at a whole database.
    const QString jetName = info.absoluteFilePath() + QStringLiteral(".jet");
    QFile::remove(jetName);
    const QByteArray original = QFile::encodeName(info.absoluteFilePath());
    if (::link(original.constData(), QFile::encodeName(jetName).constData()) != 0
        && !QFile::copy(info.absoluteFilePath(), jetName)) {
        removeQuietly(temp);
        throw RunError(err::PathFileAccess,
                       QStringLiteral("路径/文件访问错误 无法保留原文件为 '%1'").arg(jetName));
    }
    QFile(temp).setPermissions(QFile(info.absoluteFilePath()).permissions());
    if (std::rename(QFile::encodeName(temp).constData(), original.constData()) != 0) {
        const int e = errno;
        removeQuietly(temp);
        throw RunError(err::PathFileAccess,
                       QStringLiteral("路径/文件访问错误 无法以 '%1' 替换: %2")
                           .arg(info.absoluteFilePath(), QString::fromLocal8Bit(strerror(e))));
    }
    return r;
}

QList<ImportResult> importTree(const QString& folder, const JetImportTool& tool)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString lower = f.toLower();
        if (lower.endsWith(QLatin1String(".mdb")) || lower.endsWith(QLatin1String(".accdb")))
            files << f;
    }
    files.sort();
    QList<ImportResult> results;
    for (const QString& f : files) {
        try {
            results << importJetFile(f, tool);
        } catch (const RunError& e) {
            ImportResult r;
            r.path = f;
            r.error = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            results << r;
        }
    }
    return results;
}

void installJetImport(const JetImportTool& tool)
{
    Database::setJetImporter([tool](const QString& nativePath, bool) -> QString {
        try {
            importJetFile(nativePath, tool);
            return nativePath;
        } catch (const RunError& e) {
            // A folder we may not write in: import for this run only.
            if (e.number() != err::PathFileAccess)
                throw;
            return importToTemporary(nativePath, tool);
        }
    });
}

} // namespace nv
