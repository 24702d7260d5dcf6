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
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

} // namespace

QString ResultPathProblem(const QString& path, const QStringList& databaseFiles)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {}; // a new file (or one the write will report)
    if (!S_ISREG(st.st_mode))
        return QStringLiteral(
                   "option --result-json: %1 is %2; the result file is written only to a new or "
                   "regular file")
            .arg(path, kindOf(st.st_mode));
    for (const QString& db : databaseFiles) {
        struct stat other;
        if (::stat(QFile::encodeName(db).constData(), &other) == 0 && other.st_dev == st.st_dev
            && other.st_ino == st.st_ino)
            return QStringLiteral(
                       "option --result-json: %1 is the run's database %2; it would be replaced by "
                       "the result file")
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
