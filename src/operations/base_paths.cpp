// Folder chains, the folder of a path and the shell file operation of the component.
#include "operations/base.h"

#include "operations/base_strings.h"
#include "operations/folder_guard.h"
#include "operations/winop_trace.h"
#include "platform/file_system.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace nv {

namespace {

// The shell's split of a path into levels has room for 32 of them.
constexpr int MaxPathLevels = 32;

// Levels of a path with the end of each in the text, so that a folder built from the first k
// levels keeps the separators as written ("/home/u/ks\\A" gives "", "home", "u", "ks", "A").
struct PathLevel {
    QString name;
    qsizetype end;
};

QList<PathLevel> pathLevels(const QString& path)
{
    QList<PathLevel> levels;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == QLatin1Char('\\') || path[i] == QLatin1Char('/')) {
            levels.append({TrimBlanks(path.mid(start, i - start)), i});
            start = i + 1;
        }
    }
    return levels;
}

// The shell renames instead of overwriting: "复件 a.txt", then "复件 (2) a.txt", ...
QString freeCopyName(const QString& target)
{
    if (!existsAsWritten(target, SearchClass::All))
        return target;
    const QString folder = GetParentPath(target);
    const QString name = GetFileName(target);
    for (int n = 1; n < 1000; ++n) {
        const QString prefix =
            n == 1 ? QStringLiteral("复件 ") : QStringLiteral("复件 (%1) ").arg(n);
        const QString candidate = folder + QLatin1Char('\\') + prefix + name;
        if (!existsAsWritten(candidate, SearchClass::All))
            return candidate;
    }
    return {};
}

void copyTree(const QString& source, const QString& target)
{
    if (!isFolder(source)) {
        copyFile(source, target, false);
        return;
    }
    createFolder(target);
    const QDir dir(nativePath(source));
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        copyTree(source + QLatin1Char('\\') + name, target + QLatin1Char('\\') + name);
}

} // namespace

bool Base::MakePath(const QString& strDirName)
{
    winopTrace(QStringLiteral("正在正在建立操作......"));
    QString path = strDirName;
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // "/" separates as "\\" does, so the levels of a Linux student folder are created too.
    const QList<PathLevel> levels = pathLevels(path);
    if (levels.size() > MaxPathLevels)
        return false;
    winopTrace(QStringLiteral("正在正在建立操作......1:") + QString::number(levels.size()));
    bool ok = true;
    for (int k = 1; k < levels.size(); ++k) {
        const QString built = path.left(levels[k].end);
        winopTrace(QStringLiteral("正在正在建立操作......2:") + built);
        if (existsAsWritten(built, SearchClass::FolderHidden) || isFolder(built))
            continue;
        try {
            createFolder(built);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    return ok;
}

QString Base::GetPathName(const QString& strFilename) const { return FolderOfPath(strFilename); }

bool Base::refusedAsProtected(const QString& path)
{
    if (!isProtectedFolder(path, testPath_))
        return false;
    winopTrace(
        QStringLiteral(
            "    *操作错误:不能删除或移动驱动器根目录、主目录或含考生文件夹、程序文件夹的目录:")
        + path);
    return true;
}

bool Base::fBooFileCopyMove(const QString& strSource, const QString& strTarget, int16_t dFiletype,
                            bool IsRecycle)
{
    // A delete, move or rename of such a folder would take the exam's own folders with it.
    if ((dFiletype == 0 || dFiletype == 2 || dFiletype == 3) && refusedAsProtected(strSource))
        return false;
    try {
        switch (dFiletype) {
        case 0:
            if (!existsAsWritten(strSource, SearchClass::All))
                return false;
            if (IsRecycle)
                return !moveToTrash(strSource).isEmpty();
            if (isFolder(strSource)) {
                removeTree(strSource);
                return !existsAsWritten(strSource, SearchClass::All);
            }
            // The shell deletes read-only files without asking.
            setAttributes(strSource, attr::Normal);
            deleteFile(strSource);
            return true;
        case 1:
        case 2: {
            if (!existsAsWritten(strSource, SearchClass::All) || strTarget.isEmpty())
                return false;
            const QString target = freeCopyName(strTarget);
            if (target.isEmpty())
                return false;
            if (dFiletype == 1) {
                copyTree(strSource, target);
                return true;
            }
            try {
                renameEntry(strSource, target);
            } catch (const std::exception&) {
                copyTree(strSource, target); // another file system: copy, then remove
                if (isFolder(strSource))
                    removeTree(strSource);
                else
                    deleteFile(strSource);
            }
            return true;
        }
        case 3:
            if (strTarget.isEmpty() || !existsAsWritten(strSource, SearchClass::All)
                || existsAsWritten(strTarget, SearchClass::All))
                return false;
            renameEntry(strSource, strTarget);
            return true;
        default:
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace nv
