/*
 * Looks up, fetches and plays a question's demonstration movie. locate derives the exam level,
 * reads the record number and subject from the report database, builds the sub-path and
 * "<recNo>.Swf" file name, and in network mode copies the movie from the server share into the
 * local store. PlayExameDemo then tries the local store, then a CD-ROM when not networked, and
 * either plays or shows a box. DemoExists follows the same order without playing. cdromDrives and
 * diskFreeKB are replaceable function members that default to the platform queries.
 */
#include "demos/demo_lookup.h"

#include "data/exam_databases.h"
#include "demos/demo_places.h"
#include "demos/storage_volumes.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "run/logs.h"

#include <QDir>
#include <QFileInfo>

namespace nv {

namespace {

const QString kTitle = QStringLiteral("评分");

// True only for an existing directory; a plain file or a missing path gives false.
bool nativeFolderExists(const QString& native) { return QFileInfo(native).isDir(); }

} // namespace

// screen_ is held by reference, so the DemoScreen must outlive this object.
ModViewDemo::ModViewDemo(DemoRun run, DemoScreen& screen)
    : cdromDrives(&GetCdromDrives), diskFreeKB(&GetDiskFreeKB), run_(std::move(run)),
      screen_(screen)
{}

void ModViewDemo::log(const QString& text)
{
    // Nothing is logged when the run carries no log object.
    if (run_.logs)
        run_.logs->createlog(4, text);
}

bool ModViewDemo::GetRecNoAndSubjectName(int questionNo, QString& recNo, QString& subjectName)
{
    try {
        const auto db = OpenReportDb(run_.pfPath);
        const auto rows = db->openRecordset(QStringLiteral("SELECT TA.I_RECNO,TQ.C_TestStyle")
                                            + " From Tbl_Account TA,Tbl_QuestionType TQ"
                                            + " Where TA.I_TypeID=TQ.I_TypeID"
                                            + " And I_QuestionNo=" + QString::number(questionNo));
        // Only the first joined row is read; recNo is trimmed while subjectName is kept as stored.
        if (rows->eof())
            return false;
        recNo = rows->text(QStringLiteral("I_RecNo")).trimmed();
        subjectName = rows->text(QStringLiteral("C_TestStyle"));
        return true;
    } catch (const RunError& e) {
        log(QStringLiteral("[GetRecNoAndSubjectName]") + e.description());
        return false;
    }
}

bool ModViewDemo::MakePath(const QString& path)
{
    try {
        QString text = path;
        // Slashes become backslashes so one separator drives the walk: "a/b/c" creates "a", then
        // "a\b" in the loop, then "a\b\c" below.
        text.replace(u'/', u'\\');
        auto make = [](const QString& folder) {
            // Empty prefixes, such as the one before a leading backslash, and folders that already
            // exist are skipped.
            if (folder.isEmpty() || exists(folder, SearchClass::FolderHidden) || isFolder(folder))
                return;
            createFolder(folder);
        };
        for (qsizetype p = text.indexOf(u'\\'); p >= 0; p = text.indexOf(u'\\', p + 1)) {
            const QString left = text.left(p);
            // ".." and "." name folders that exist by definition.
            if (!left.endsWith(QStringLiteral("..")) && !left.endsWith(u'.'))
                make(left);
        }
        // With a trailing backslash the last folder was already made inside the loop.
        if (!text.endsWith(u'\\'))
            make(text);
        return true;
    } catch (const RunError& e) {
        log(QStringLiteral("[MakePath]:") + e.description());
        return false;
    }
}

bool ModViewDemo::CopyDemoFile(const QString& server, const QString& fileName,
                               const QString& subPath, QString& message)
{
    QString sub = subPath; // the places add the separator before the file name
    while (sub.endsWith(u'\\'))
        sub.chop(1);
    const QString local = LocalDemoPath(run_.programFolder, sub, fileName);
    // A movie already in the local store means success without touching the server.
    if (!ExistingMovie(local).isEmpty())
        return true;

    const QString remote = ServerDemoPath(server, sub, fileName);
    QString shareRoot;
    const QString remoteNative = ShareNativePath(remote, &shareRoot);
    const QString remoteMovie = ExistingMovie(remoteNative);
    if (remoteMovie.isEmpty()) {
        // A share that is not mounted (or a server name that cannot be one) is the look-up error.
        if (remoteNative.isEmpty() || !nativeFolderExists(shareRoot))
            message = QStringLiteral("服务器端共享目录[等级考试]不存在") + QString(6, u' ')
                + QStringLiteral("\r\n") + QStringLiteral("或无法访问服务器");
        else
            message = QStringLiteral("此题没有操作演示");
        return false;
    }
    try {
        const qint64 free = diskFreeKB(run_.programFolder);
        // Copying goes ahead above 5120 KB free or when the free space is unknown (-1); 4000 KB
        // free gives the disk-full message.
        if (free > 5120 || free == -1) {
            // A video stands in for the ".Swf": it keeps its own extension locally too.
            const QString target = nativePath(local);
            const QString suffix = QFileInfo(remoteMovie).suffix();
            const QFileInfo targetInfo(target);
            // The local base name is kept with the remote suffix: a local "1203.Swf" fed by a
            // remote "1203.mp4" is stored as "1203.mp4".
            copyFile(remoteMovie,
                     targetInfo.path() + u'/' + targetInfo.completeBaseName() + u'.' + suffix);
            return true;
        }
        message = QStringLiteral("磁盘空间已满不能完成复制");
        return false;
    } catch (const RunError& e) {
        message = QStringLiteral("未能从服务器端得到试题的演示文件");
        log(QStringLiteral("[CopyDemoFile]") + e.description());
        return false;
    }
}

QString ModViewDemo::GetQuestionTitle(int questionNo)
{
    try {
        const auto db = OpenBankDb(run_.pfPath);
        const auto rows =
            db->openRecordset(QStringLiteral("Select * From Tbl_Title Where I_QuestionNo=")
                              + QString::number(questionNo));
        if (rows->eof())
            return {};
        return rows->text(QStringLiteral("M_Title"));
    } catch (const RunError& e) {
        log(QStringLiteral("[GetQuestionTitle]") + e.description());
        return {};
    }
}

bool ModViewDemo::locate(int questionNo, Found& found, bool quietWithoutLevel)
{
    found.level = DemoLevel(run_.gradeDesc, run_.variant);
    // With an empty level the existence check stops silently, before any log line or box; playing
    // logs and shows the error box.
    if (found.level.isEmpty() && quietWithoutLevel)
        return false;
    log(QStringLiteral("[PalyExameDemo]") + QStringLiteral("得到考试等级为:[") + found.level
        + u']');
    if (found.level.isEmpty()) {
        screen_.errorBox(QStringLiteral("请检查所使用的题库是否为等级考试模拟练习系统题库！  "),
                         kTitle);
        return false;
    }
    QString recNo;
    QString subject;
    // The return value is not checked; recNo and subject keep whatever the call left in them.
    GetRecNoAndSubjectName(questionNo, recNo, subject);
    subject = DemoSubject(subject, run_.examKind);
    found.subPath = DemoSubPath(found.level, subject);
    // Record number "1203" gives the file "1203.Swf".
    found.file = recNo + QStringLiteral(".Swf");
    found.localPath = LocalDemoPath(run_.programFolder, found.subPath, found.file);

    // Only networked runs with server demos enabled fetch the movie; the folder is made first so
    // the copy has a target, and a failed copy shows its reason and stops.
    if (!run_.noNetDemo && run_.isNet) {
        const QString folder = LocalDemoPath(run_.programFolder, found.subPath, QString());
        if (!isFolder(folder))
            MakePath(folder);
        QString message;
        if (!CopyDemoFile(run_.svrName, found.file, found.subPath, message)) {
            screen_.errorBox(message, kTitle);
            return false;
        }
    }
    log(QStringLiteral("PlayExameDemo") + QStringLiteral("[演示文件目录]") + found.localPath);
    return true;
}

QString ModViewDemo::cdromMovie(const Found& found) const
{
    for (const QString& root : cdromDrives()) {
        // A drive that cannot be probed is skipped; the next one is tried.
        if (!nativeFolderExists(nativePath(root + QStringLiteral("MediaFile"))))
            continue;
        // The first drive holding a MediaFile folder decides the result, even when the movie is
        // absent there; later drives are not tried.
        return ExistingMovie(nativePath(root + found.subPath + u'\\' + found.file));
    }
    return {};
}

void ModViewDemo::PlayExameDemo(int questionNo)
{
    Found found;
    if (!locate(questionNo, found, false))
        return;
    QString movie = ExistingMovie(found.localPath);
    // The CD-ROM is tried only outside network mode, and exam kind 9 gets its own hint when
    // nothing is found.
    if (movie.isEmpty() && !run_.isNet) {
        movie = cdromMovie(found);
        if (movie.isEmpty()) {
            if (run_.examKind == 9)
                screen_.informationBox(QStringLiteral("答题操作请观看第1套基本操作题的演示！"),
                                       QStringLiteral("等级考试"));
            else
                screen_.informationBox(QStringLiteral("答题操作请观看第1套题的演示！"),
                                       QStringLiteral("操作演示"));
            return;
        }
    }
    if (movie.isEmpty()) {
        // Network mode without a server copy (field 14) and nothing in the local store.
        screen_.informationBox(QStringLiteral("此题没有操作演示"), kTitle);
        return;
    }
    // The question title comes from the question bank and is empty when missing.
    screen_.play(movie, GetQuestionTitle(questionNo));
}

bool ModViewDemo::DemoExists(int questionNo)
{
    Found found;
    if (!locate(questionNo, found, true))
        return false;
    if (!ExistingMovie(found.localPath).isEmpty())
        return true;
    // In network mode locate passing is enough, even without a local copy, for example when
    // noNetDemo skipped the server copy.
    if (run_.isNet)
        return true;
    return !cdromMovie(found).isEmpty();
}

} // namespace nv
