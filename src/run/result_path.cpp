#include "run/result_path.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "run/run_context.h"

#include <QFile>

#include <sys/stat.h>

namespace nv {

namespace {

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

} // namespace

QString ResultPathProblem(const QString& path, const QStringList& databaseFiles)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {}; // a new file (or one the write will report)
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("选项 --result-json: %1 是%2；结果文件只能写成新文件或普通文件")
            .arg(path, kindOf(st.st_mode));
    for (const QString& db : databaseFiles) {
        struct stat other;
        if (::stat(QFile::encodeName(db).constData(), &other) == 0 && other.st_dev == st.st_dev
            && other.st_ino == st.st_ino)
            return QStringLiteral("选项 --result-json: %1 是本次评分的数据库 %2，会被结果文件替换")
                .arg(path, db);
    }
    return {};
}

QStringList RunDatabaseFiles(const RunContext& run)
{
    QStringList files;
    if (run.AnalysisDb)
        files << run.AnalysisDb->path();
    if (!run.inputs().PfPath.isEmpty()) {
        files << nativePath(run.inputs().PfPath + QStringLiteral("\\analysis.mdb"));
        files << nativePath(run.inputs().PfPath + QStringLiteral("\\pbase.mdb"));
    }
    return files;
}

} // namespace nv
