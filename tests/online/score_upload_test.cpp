// The score upload of frmLogin against the test's score server: the field checks, what the server
// receives (header, scrambled fields, argument order and types), every reply word, the steps of a
// finished upload in the student's folders, and no password anywhere on disk or on a command line.
#include "online/score_server.h"
#include "online/score_upload.h"
#include "online/service_fakes.h"
#include "online/string_scrambler.h"
#include "platform/file_system.h"
#include "platform/settings.h"
#include "run/x_paras.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace nv::test {
namespace {

// Each ScoreUpload below is given this time as its clock, so the header Time is fixed: 2009, 3, 7,
// 8, 5, 0 run together without padding gives "200937850".
const QDateTime UploadTime(QDate(2009, 3, 7), QTime(8, 5, 0));
// A password unlikely to occur by chance, so a hit in the file and command-line search points at
// this value.
const QString Password = QStringLiteral("Pw-0x5eCr3t#");

// The suite shares one server; WithScoreServer::SetUp clears its record and control file before
// each test.
class ScoreUploadTest : public WithScoreServer {
protected:
    void SetUp() override
    {
        WithScoreServer::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function; this check stops the
        // fixture here too, and gtest skips the test body after a fatal failure in SetUp.
        if (HasFatalFailure())
            return;
        // The program folder is new for each test, so config.xml is written again with the shared
        // server's address.
        program.writeConfig({}, server->wsdl());
        QDir().mkpath(folders.filePath("ks"));
        QDir().mkpath(folders.filePath("pf"));
        run.commandLine = "1,ks,pf";
        run.subjectCode = 4;
        run.examPart = 1;
        run.ksPath = folders.filePath("ks");
        run.pfPath = folders.filePath("pf");
        run.totalScore = 87.5f;
        // ks gets two files and pf one; the counts 2 and 1 later show whether a path emptied
        // either folder.
        touch("ks/answer.doc");
        touch("ks/typing.log");
        touch("pf/analysis.mdb");
    }
    void touch(const QString& name)
    {
        QFile f(folders.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folders.filePath(folder)).entryList(QDir::Files | QDir::Hidden);
    }
    // Sets the server's answer first, then builds a new ScoreUpload from the current run and the
    // fixed clock, so changes to run between calls take effect.
    UploadStep upload(const char* reply, UploadForm form = {"4112001", Password, "110101"})
    {
        server->answer({{"UploadTestScore", reply}});
        ScoreUpload up(run, ReadServiceSettings(), dialogs, passwords, desktop, &GetConfigValue,
                       [] { return UploadTime; });
        return up.upload(form);
    }

    ServiceProgramFolder program;
    QTemporaryDir folders;
    RecordingDialogs dialogs;
    MemoryPasswordStore passwords;
    FakeDesktop desktop;
    ServiceRun run;
};

TEST_F(ScoreUploadTest, EmptyFieldsAreNamedAndGetTheFocus)
{
    struct Case {
        UploadForm form;
        UploadField focus;
        const char* box;
    } cases[] = {
        {{"", "p", "i"}, UploadField::Card, "卡号不能为空"},
        {{"c", "", "i"}, UploadField::Password, "密码不能为空"},
        {{"c", "p", ""}, UploadField::Identity, "身份证号不能为空"},
    };
    // Boxes are cleared per case so each case must show exactly its own message.
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        const UploadStep step = upload("Finish0", c.form);
        EXPECT_EQ(step.focus, c.focus);
        EXPECT_FALSE(step.programEnds);
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].title, "验证");
        EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(c.box));
    }
    // None of the three cases reached the server: the field checks run before any request.
    EXPECT_TRUE(server->received().isEmpty());
}

TEST_F(ScoreUploadTest, TheServerReceivesTheScrambledFieldsInOrder)
{
    upload("ErrorKey", {"4112001", Password, "110101199001011234"});
    const QList<QJsonObject> calls = server->calls();
    ASSERT_EQ(calls.size(), 1);
    const QJsonObject c = calls[0];
    // The run key is the server's constant "NV" followed by the header Time "200937850".
    const QString runKey = "NV200937850";
    EXPECT_EQ(c.value("Time").toString(), "200937850");
    EXPECT_EQ(c.value("Key").toString(), ScrambleText("4112001", runKey));
    EXPECT_EQ(c.value("Password").toString(), ScrambleText(Password, runKey));
    EXPECT_EQ(c.value("idNumber").toString(), ScrambleText("110101199001011234", runKey));
    // 87.5 goes as the integer part, scrambled as a number with the subject code as key.
    EXPECT_EQ(c.value("score").toString(), ScrambleNumber("87", "4"));
    EXPECT_EQ(c.value("subjectCode").toInt(), 4);
    EXPECT_EQ(c.value("examPart").toInt(), 1);
    // The service unscrambles them with its own implementation of the documented rules.
    EXPECT_EQ(c.value("plainScore").toString(), "87");
    EXPECT_EQ(c.value("card").toString(), "4112001");
    EXPECT_EQ(c.value("password").toString(), Password);
    EXPECT_EQ(c.value("identity").toString(), "110101199001011234");
    // The raw envelope must carry the header in the service namespace, with Key as its first
    // element.
    EXPECT_TRUE(server->rawRequests().value(0).contains(
        "<WsHeader  xmlns=\"urn:nvscore:score-service\"><Key>"));
}

TEST_F(ScoreUploadTest, EveryReplyWordThatKeepsTheWindow)
{
    struct Case {
        const char* reply;
        const char* title;
        const char* box; // nullptr: no box
    } cases[] = {
        {"ErrorKey", "验证", "卡号、密码或证件号错误!"},
        {"RegNotBegin", "验证", "报名未开始！"},
        {"RegEnd", "验证", "报名结束！"},
        {"NoHeader", "验证", "头文件不存在！"},
        {"NotReg", "验证", "未报名！"},
        {"ErrorCodeNum", "验证", "错误的科目号或证件号！"},
        {"LessTestTime", "验证", "上传时间间隔过短!"},
        {"System.Exception: Finish", "", "System.Exception: Finish"}, // tested before "Finish"
        {"exception", nullptr, nullptr},
        {"Unknown", nullptr, nullptr},
    };
    // Each reply is checked separately: none may end the program, and the boxes are cleared so the
    // count of 1 or 0 belongs to this reply.
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        const UploadStep step = upload(c.reply);
        EXPECT_FALSE(step.programEnds) << c.reply;
        if (c.box) {
            ASSERT_EQ(dialogs.boxes.size(), 1) << c.reply;
            EXPECT_EQ(dialogs.boxes[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(c.box));
        } else {
            EXPECT_TRUE(dialogs.boxes.isEmpty()) << c.reply;
        }
    }
    // Both files are still in ks after all ten replies, so none of them emptied the student
    // folder.
    EXPECT_EQ(filesIn("ks").size(), 2);
}

TEST_F(ScoreUploadTest, Finish2InTheWrittenPartEmptiesTheStudentFolder)
{
    program.clearReturnLog();
    const UploadStep step = upload("Finish2");
    EXPECT_TRUE(step.programEnds);
    EXPECT_EQ(dialogs.texts(), QStringList{"上传成功，还需上传2次笔试分数!"});
    EXPECT_EQ(dialogs.boxes[0].title, "验证");
    EXPECT_TRUE(filesIn("ks").isEmpty());
    // In the written part pf keeps its file and nothing is waited for; the fake desktop reports no
    // exam client.
    EXPECT_EQ(filesIn("pf"), QStringList{"analysis.mdb"}); // no exam client was ended
    EXPECT_EQ(desktop.waitedMs, 0);
    EXPECT_TRUE(program.returnLog().contains("2 Finish2"));
}

TEST_F(ScoreUploadTest, Finish0InTheOperationPartClearsAttributesEndsTheExamClient)
{
    // The operation part: a read-only hidden file and a subfolder are added to ks, and an exam
    // client is reported running.
    run.examPart = 2;
    touch("ks/locked.xls");
    // The file's attributes must be cleared before it can go, so this checks that removal handles
    // them.
    setAttributes(folders.filePath("ks/locked.xls"), attr::ReadOnly | attr::Hidden);
    QDir().mkpath(folders.filePath("ks/sub"));
    desktop.examClientRunning = true;
    program.clearReturnLog();
    const UploadStep step = upload("Finish0");
    EXPECT_TRUE(step.programEnds);
    EXPECT_EQ(dialogs.texts(), QStringList{"上机分数上传成功，已达到上机上传次数要求！"});
    EXPECT_TRUE(filesIn("ks").isEmpty());
    EXPECT_TRUE(QFileInfo(folders.filePath("ks/sub")).isDir()); // folders stay
    EXPECT_TRUE(filesIn("pf").isEmpty());
    // The 5000 ms wait goes through FakeDesktop.waitResponsive, which adds up every wait asked
    // for.
    EXPECT_EQ(desktop.waitedMs, 5000);
    EXPECT_TRUE(program.returnLog().contains("74 " + run.ksPath));
}

// In part 1 both Finish0 and a bare Finish mean the written count is reached; Finish3 in part 2
// names 3 more operation uploads.
TEST_F(ScoreUploadTest, TheFinalMessagesOfBothParts)
{
    struct Case {
        int16_t part;
        const char* reply;
        const char* box;
    } cases[] = {
        {1, "Finish0", "笔试分数上传成功，已达到笔试上传次数要求！"},
        {1, "Finish", "笔试分数上传成功，已达到笔试上传次数要求！"},
        {2, "Finish3", "上传成功，还需上传3次上机分数!"},
    };
    for (const Case& c : cases) {
        // The upload helper builds its ScoreUpload from run on each call, so the changed part
        // applies to this case.
        run.examPart = c.part;
        dialogs.boxes.clear();
        EXPECT_TRUE(upload(c.reply).programEnds);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.box)});
    }
}

TEST_F(ScoreUploadTest, AFaultOrAnUnreachableServiceShowsItsTextAndKeepsTheWindow)
{
    // The server answers this call with a SOAP fault carrying the text, which must reach the box.
    server->answer({{"fault", "成绩库维护中"}});
    ScoreUpload up(run, ReadServiceSettings(), dialogs, passwords, desktop, &GetConfigValue,
                   [] { return UploadTime; });
    EXPECT_FALSE(up.upload({"c", "p", "i"}).programEnds);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].title, "验证");
    EXPECT_TRUE(dialogs.boxes[0].text.contains("成绩库维护中"));

    // config.xml is rewritten after up was built, yet the same up then fetches the non-XML page,
    // so the service address is read at upload time.
    program.writeConfig({}, server->notXml());
    EXPECT_FALSE(up.upload({"c", "p", "i"}).programEnds);
    EXPECT_TRUE(dialogs.boxes.last().text.contains("不是 XML"));
    // Neither failure touched the student folder.
    EXPECT_EQ(filesIn("ks").size(), 2);
}

TEST_F(ScoreUploadTest, ClosingWithAFullScoreEmptiesTheStudentFolder)
{
    // Closing at 87.5 leaves both files; at 100 ks is emptied while pf keeps its one file.
    ScoreUpload up(run, ReadServiceSettings(), dialogs, passwords, desktop, &GetConfigValue);
    up.closing();
    EXPECT_EQ(filesIn("ks").size(), 2);
    run.totalScore = 100;
    ScoreUpload full(run, ReadServiceSettings(), dialogs, passwords, desktop, &GetConfigValue);
    full.closing();
    EXPECT_TRUE(filesIn("ks").isEmpty());
    EXPECT_EQ(filesIn("pf").size(), 1);
}

TEST_F(ScoreUploadTest, CardAndPasswordAreRememberedTogether)
{
    ScoreUpload up(run, ReadServiceSettings(), dialogs, passwords, desktop, &GetConfigValue);
    EXPECT_EQ(up.remembered().card, "");
    // A rejected reply still stores the card in the user setting and the password in the store.
    upload("ErrorKey", {"4112001", Password, "1"});
    EXPECT_EQ(userSetting("norvo/winks", "card").toString(), "4112001");
    EXPECT_EQ(passwords.stored, Password);
    EXPECT_EQ(up.remembered().card, "4112001");
    EXPECT_EQ(up.remembered().password, Password);
    passwords.stored.reset();
    // With the password gone, the card is no longer reported either: remembered() gives both or
    // neither.
    EXPECT_EQ(up.remembered().card, ""); // both or neither
}

// Every file a run leaves (logs, settings, the student's folders) and every command line of the
// processes involved, searched for the password as typed.
TEST_F(ScoreUploadTest, NoPasswordInLogsSettingsOrCommandLines)
{
    KeychainPasswordStore keychain; // no secret store runs in the tests: nothing is remembered
    ScoreUpload up(run, ReadServiceSettings(), dialogs, keychain, desktop, &GetConfigValue,
                   [] { return UploadTime; });
    server->answer({{"UploadTestScore", "ErrorKey"}});
    up.upload({"4112001", Password, "110101"});
    // A second upload goes down the fault path, so both a reply and a fault are covered by the
    // search below.
    server->answer({{"fault", "x"}});
    up.upload({"4112001", Password, "110101"});
    EXPECT_FALSE(keychain.read().has_value());
    EXPECT_EQ(up.remembered().password, "");

    const QByteArray secret = Password.toUtf8();
    QStringList searched;
    // The program folder, the home folder and the student folders are each walked, hidden files
    // included.
    for (const QString& root : {program.folder.path(), QDir::homePath(), folders.path()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            EXPECT_FALSE(f.readAll().contains(secret)) << f.fileName().toStdString();
            searched << QFileInfo(f).fileName();
        }
    }
    // These checks keep the search from passing with nothing searched: the return log and the user
    // settings file must be among the files read.
    EXPECT_TRUE(searched.contains("sReturn.Log"));
    EXPECT_TRUE(searched.contains("nvscore-user.ini"));
    // /proc/<pid>/cmdline holds a process's arguments separated by NUL bytes; this process and the
    // server process are searched as raw bytes.
    for (const QString& pid : {QStringLiteral("self"), QString::number(server->pid())}) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
        EXPECT_FALSE(cmdline.readAll().contains(secret));
    }
}

} // namespace
} // namespace nv::test
