/*
 * Checks a --result-json path before the run overwrites it. ResultPathKindProblem rejects an
 * existing entry that is not a regular file. ResultPathProblem then compares the path with each
 * file RunDatabaseFiles lists and refuses an existing file that is not an earlier result. The path
 * is passed to stat once, and that result is shared by all comparisons; a path that does not exist
 * yet is compared by name.
 */
#include "run/result_path.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "run/run_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace nv {

namespace {

// Only called for entries that are not regular files, so the last wording covers every kind not
// listed.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("文件夹");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("设备");
    if (S_ISFIFO(mode))
        return QStringLiteral("命名管道");
    if (S_ISSOCK(mode))
        return QStringLiteral("套接字");
    return QStringLiteral("不是普通文件");
}

// A result file this program wrote is far smaller; anything larger is not one.
constexpr qint64 MaxResultFileBytes = 64 * 1024 * 1024;

// Whether the regular file holds a result this program wrote (the object of ResultJson).
bool isOwnResult(const QString& path, qint64 size)
{
    if (size > MaxResultFileBytes)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reads at most the size limit, so a file that grew after the stat still cannot make the read
    // larger.
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(MaxResultFileBytes));
    if (!doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // All five keys must be present; their values are not checked.
    for (const char* key : {"level1", "level2", "total", "handInSummary", "questions"})
        if (!root.contains(QLatin1String(key)))
            return false;
    return true;
}

bool sameEntry(const QString& path, const struct stat* st, const QString& other)
{
    struct stat o;
    // When both entries exist, identity alone decides: two different files whose names differ only
    // in case do not match.
    if (st && ::stat(QFile::encodeName(other).constData(), &o) == 0)
        return o.st_dev == st->st_dev && o.st_ino == st->st_ino;
    // Not there yet (a log the run will start): the same name, letter case ignored as the exam
    // system's file names are.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(other).absoluteFilePath()), Qt::CaseInsensitive)
        == 0;
}

} // namespace

QString ResultPathKindProblem(const QString& path)
{
    struct stat st;
    // A path that stat cannot reach, such as a file not made yet, passes this check.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("选项 --result-json: %1 是%2；结果文件只能写成新文件或普通文件")
            .arg(path, kindOf(st.st_mode));
    return {};
}

QString ResultPathProblem(const QString& path, const QStringList& runFiles)
{
    if (QString problem = ResultPathKindProblem(path); !problem.isEmpty())
        return problem;
    struct stat st;
    const bool present = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    for (const QString& file : runFiles) {
        // The first matching run file decides the message; names ending in .mdb are called
        // databases.
        if (sameEntry(path, present ? &st : nullptr, file))
            return QStringLiteral("选项 --result-json: %1 是本次评分的%2 %3，会被结果文件替换")
                .arg(path,
                     file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)
                         ? QStringLiteral("数据库")
                         : QStringLiteral("文件"),
                     file);
    }
    // An absent path needs no content check, since it will be created.
    if (present && !isOwnResult(path, st.st_size))
        return QStringLiteral("选项 --result-json: %1 已存在，且不是本程序写的结果文件；保留原样")
            .arg(path);
    return {};
}

QStringList RunDatabaseFiles(const RunContext& run)
{
    QStringList files;
    if (run.AnalysisDb)
        files << run.AnalysisDb->path();
    const QString program = programFolder();
    // QFileInfo::path of the program folder gives its parent, the exam system's folder.
    const QString exam = QFileInfo(program).path();
    for (const char* name :
         {"nvscore.ini", "gradix.mdb", "client.mdb", "tping.log", "rubrixlog.dat", "sReturn.Log"})
        files << program + u'/' + QLatin1String(name);
    for (const char* name : {"sysdata/info.mdb", "sysdata/client.mdb", "data/total.mdb"})
        files << exam + u'/' + QLatin1String(name);
    // An empty folder adds no files; the names joined with a backslash go through nativePath
    // before they are compared.
    if (!run.inputs().PfPath.isEmpty()) {
        for (const char* name : {"analysis.mdb", "pbase.mdb", "client.mdb"})
            files << nativePath(run.inputs().PfPath + u'\\' + QLatin1String(name));
    }
    if (!run.inputs().KsPath.isEmpty()) {
        for (const char* name : {"NVScore.log", "pinglog.log"})
            files << nativePath(run.inputs().KsPath + u'\\' + QLatin1String(name));
    }
    return files;
}

} // namespace nv
