/*
 * Turns the upload window's fields into one UploadTestScore call and handles what follows. upload
 * checks the fields, remembers card and password, builds a WsHeader and arguments scrambled with
 * the run-time key, calls the service and maps the reply to boxes. Only a reply containing
 * "Finish" leads to finish, which empties the student's folders and ends the exam client. closing
 * repeats the cleanup for a window closed at a total of 100, using the examClientEnded_ flag that
 * finish sets.
 */
#include "online/score_upload.h"

#include "online/header_handler.h"
#include "online/password_store.h"
#include "online/service_dialogs.h"
#include "online/soap_client.h"
#include "online/string_scrambler.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"
#include "run/convert.h"
#include "run/logs.h"
#include "run/shell_helpers.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

namespace nv {

namespace {

const QString Title = QStringLiteral("验证");
const QString SettingsGroup = QStringLiteral("norvo/winks");

// The fixed reply words and their boxes, tested in this order after "Exception".
struct ReplyBox {
    const char* reply;
    const char* text;
};
// Each reply is matched whole, so "ErrorKey" gets its box but a reply that merely contains it does
// not.
const ReplyBox ReplyBoxes[] = {
    {"ErrorKey", "卡号、密码或证件号错误!"},
    {"RegNotBegin", "报名未开始！"},
    {"RegEnd", "报名结束！"},
    {"NoHeader", "头文件不存在！"},
    {"NotReg", "未报名！"},
    {"ErrorCodeNum", "错误的科目号或证件号！"},
    {"LessTestTime", "上传时间间隔过短!"},
};

QString folderPath(const QString& folder)
{
    // A folder without a trailing separator gets a backslash, so "D:\ks" and "D:\ks\" give the
    // same base.
    return folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))
        ? folder
        : folder + QLatin1Char('\\');
}

} // namespace

bool X11UploadDesktop::endExamClient() { return KillByTitle(); }

// Runs an event loop for the given time; it processes non-input events such as repaints but holds
// back user input.
void X11UploadDesktop::waitResponsive(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void DeleteFolderFiles(const QString& folder, bool normalFirst)
{
    const QString base = folderPath(folder);
    // With normalFirst every file counts, whatever its attributes; otherwise ordinary ones only.
    const QStringList names = findEntries(base + QStringLiteral("*.*"),
                                          normalFirst ? SearchClass::All : SearchClass::Normal);
    for (const QString& name : names) {
        const QString path = base + name;
        // Real folders are skipped, while a link to a folder is deleted as a file, leaving its
        // target alone.
        if (name == QLatin1String(".") || name == QLatin1String("..")
            || (isFolder(path) && !QFileInfo(nativePath(path)).isSymLink()))
            continue;
        try {
            // A link loses only itself; its target keeps its attributes.
            if (normalFirst && !QFileInfo(nativePath(path)).isSymLink())
                setAttributes(path, attr::Normal);
            deleteFile(path);
        } catch (const RunError& e) {
            RunLogs::RunTraceLog(QStringLiteral("删除文件 ") + path + QStringLiteral(": ")
                                 + e.description());
        }
    }
}

ScoreUpload::ScoreUpload(ServiceRun run, ServiceSettings settings, ServiceDialogs& dialogs,
                         PasswordStore& passwords, UploadDesktop& desktop, ConfigReader config,
                         std::function<QDateTime()> now)
    : run_(std::move(run)), settings_(std::move(settings)), dialogs_(dialogs),
      passwords_(passwords), desktop_(desktop), config_(std::move(config)), now_(std::move(now))
{}

UploadForm ScoreUpload::remembered()
{
    const QString card = userSetting(SettingsGroup, QStringLiteral("card")).toString();
    // The password store is asked only when a card number is stored.
    const QString password = card.isEmpty() ? QString() : passwords_.read().value_or(QString());
    if (card.isEmpty() || password.isEmpty())
        return {};
    return {card, password, {}};
}

void ScoreUpload::remember(const UploadForm& form)
{
    setUserSetting(SettingsGroup, QStringLiteral("card"), form.card);
    QString problem;
    // A failed write is only traced; the upload carries on.
    if (!passwords_.write(form.password, problem))
        RunLogs::RunTraceLog(QStringLiteral("上传成绩: 密码未记住 (没有可用的密钥存储: ") + problem
                             + QStringLiteral(")"));
}

UploadStep ScoreUpload::upload(const UploadForm& form)
{
    // Fields are checked in card, password, identity order, and the first empty one gets the box
    // and the focus.
    if (form.card.isEmpty()) {
        dialogs_.inform(Title, QStringLiteral("卡号不能为空"));
        return {UploadField::Card, false};
    }
    if (form.password.isEmpty()) {
        dialogs_.inform(Title, QStringLiteral("密码不能为空"));
        return {UploadField::Password, false};
    }
    if (form.identity.isEmpty()) {
        dialogs_.inform(Title, QStringLiteral("身份证号不能为空"));
        return {UploadField::Identity, false};
    }
    // Card and password are stored before the service is reached, so they are kept even when the
    // upload then fails.
    remember(form);

    const QString wsdl = config_(QStringLiteral("ws/Services"));
    SoapClient client(settings_.timeouts);
    const QString stamp = UploadTimeStamp(now_());
    // The key joins the settings constant with the time stamp, and the same stamp is sent as Time
    // in the header.
    const QString runKey = settings_.scrambleConstant + stamp;

    HeaderHandler header;
    header.setLdate(stamp);
    header.setKey(fnDeOrEnString(form.card, runKey, false));
    header.setPassword(fnDeOrEnString(form.password, runKey, false));
    client.setHeaderHandler(&header);

    const QString subject = QString::number(run_.subjectCode);
    // The total is truncated toward zero and scrambled with the subject code, not the run-time
    // key; 87.9 goes out as "87" before scrambling.
    const QString score =
        fnDeOrEnNum(QString::number(qint64(std::trunc(double(run_.totalScore)))), subject, false);
    const QString identity = fnDeOrEnString(form.identity, runKey, false);

    QString reply;
    try {
        client.MSSoapInit(wsdl);
        // Arguments go in the order score, subject code, exam part, identity, with code and part
        // as plain integers.
        reply = client.call(QStringLiteral("UploadTestScore"),
                            {score, int(run_.subjectCode), int(run_.examPart), identity});
    } catch (const RunError& e) {
        RunLogs::ReturnLog(3, e.description());
        dialogs_.inform(Title, e.description());
        // A failure to reach or call the service is logged as kind 3 and shown. The window stays
        // open and the focus does not change.
        return {};
    }
    RunLogs::ReturnLog(2, reply);

    if (reply.contains(QLatin1String("Exception"))) {
        // The empty title makes the box use the program's own title.
        dialogs_.inform(QString(), reply);
        return {};
    }
    for (const ReplyBox& box : ReplyBoxes)
        if (reply == QLatin1String(box.reply)) {
            dialogs_.inform(Title, QString::fromUtf8(box.text));
            return {};
        }
    // Any other reply without "Finish" leaves the window open and shows no box.
    if (!reply.contains(QLatin1String("Finish")))
        return {};
    finish(reply);
    return {UploadField::None, true};
}

void ScoreUpload::finish(const QString& reply)
{
    // The reply's last character gives the number of uploads still required, so a reply ending in
    // "2" gives 2.
    const int remaining = int(Val(reply.right(1)));
    const bool written = run_.examPart == 1;
    // examPart 1 is the written part. For the operation part, the student's folder is emptied with
    // every file forced to the normal attribute first.
    DeleteFolderFiles(run_.ksPath, !written);
    // Kind 74 marks the operation part's last required upload.
    if (!written && remaining <= 0)
        RunLogs::ReturnLog(74, run_.ksPath);
    // The grading-database folder is emptied only when an exam client window was ended, and only
    // after a five-second wait.
    if (desktop_.endExamClient()) {
        examClientEnded_ = true;
        desktop_.waitResponsive(5000);
        DeleteFolderFiles(run_.pfPath, false);
    }
    const QString part = written ? QStringLiteral("笔试") : QStringLiteral("上机");
    // With remaining 2 on the written part the box reads "上传成功，还需上传2次笔试分数!".
    if (remaining > 0)
        dialogs_.inform(Title,
                        QStringLiteral("上传成功，还需上传") + QString::number(remaining)
                            + QStringLiteral("次") + part + QStringLiteral("分数!"));
    else
        dialogs_.inform(Title,
                        part + QStringLiteral("分数上传成功，已达到") + part
                            + QStringLiteral("上传次数要求！"));
}

void ScoreUpload::closing()
{
    // The cleanup on close runs only for a total of exactly 100; any other total leaves both
    // folders as they are.
    if (run_.totalScore != 100)
        return;
    DeleteFolderFiles(run_.ksPath, false);
    if (examClientEnded_) {
        desktop_.waitResponsive(5000);
        DeleteFolderFiles(run_.pfPath, false);
    }
}

} // namespace nv
