// The upload window frmLogin, driven offscreen with Qt Test: its captions, the remembered card
// number and password, the focus on an empty field, "退  出", a finished upload against the test's
// score server ending the program, and a picture of the window for a look by eye.
#include "online/frm_login.h"
#include "online/score_server.h"
#include "online/service_fakes.h"
#include "run/x_paras.h"

#include "platform/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// Each test builds its own program folder, temporary student folders and fakes, and the tests here
// read the dialog texts and the remembered password straight off those fakes.
class FrmLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the ks folder is made on disk, so the tests that end with an empty folder check ks
        // alone.
        QDir().mkpath(folders.filePath("ks"));
        run.ksPath = folders.filePath("ks");
        run.pfPath = folders.filePath("pf");
        run.subjectCode = 4;
        run.examPart = 1;
        // 75 is below the full score of 100 that ClosingTheWindowEndsTheProgram sets before
        // closing; the upload tests show that closing below full score leaves ks as it was.
        run.totalScore = 75;
    }
    // No clock is passed here, unlike in the score-upload tests, so these uploads use whatever
    // time ScoreUpload takes by default.
    std::unique_ptr<ScoreUpload> makeUpload()
    {
        return std::make_unique<ScoreUpload>(run, ReadServiceSettings(), dialogs, passwords,
                                             desktop, &GetConfigValue);
    }

    ServiceProgramFolder program;
    QTemporaryDir folders;
    RecordingDialogs dialogs;
    MemoryPasswordStore passwords;
    FakeDesktop desktop;
    ServiceRun run;
};

TEST_F(FrmLoginTest, CaptionsAndAccessibleNames)
{
    auto up = makeUpload();
    FrmLogin w(*up);
    EXPECT_EQ(w.windowTitle(), "上传成绩");
    // Labels are found by object name, and each one's accessible name must equal its visible
    // caption, so both readings of the window agree.
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "卡    号："}, {"Label2", "密    码："}, {"Label3", "证 件 号："}};
    for (const auto& [name, text] : labels) {
        auto* label = w.findChild<QLabel*>(name);
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
        EXPECT_EQ(label->accessibleName(), QString::fromUtf8(text));
    }
    EXPECT_EQ(w.cmdLoad()->text(), "上传成绩");
    EXPECT_EQ(w.cmdback()->text(), "退  出");
    EXPECT_EQ(w.cmdback()->accessibleName(), "退  出");
    EXPECT_EQ(w.txtpassword()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtname()->accessibleName(), "卡    号：");
}

TEST_F(FrmLoginTest, ShowsTheRememberedCardAndPassword)
{
    // The card comes from the user setting and the password from the store; only these two are
    // remembered, so the identity field starts empty.
    setUserSetting("norvo/winks", "card", "4112001");
    passwords.stored = "s3cret";
    auto up = makeUpload();
    FrmLogin w(*up);
    EXPECT_EQ(w.txtname()->text(), "4112001");
    EXPECT_EQ(w.txtpassword()->text(), "s3cret");
    EXPECT_EQ(w.txtID()->text(), "");
}

TEST_F(FrmLoginTest, AnEmptyFieldGetsTheFocus)
{
    auto up = makeUpload();
    FrmLogin w(*up);
    w.show();
    // In Qt, hasFocus is true only for a widget in the active window, so the focus checks below
    // need this call.
    QApplication::setActiveWindow(&w);
    QTest::keyClicks(w.txtname(), "4112001");
    // With only the card typed, the password is the first empty field, so exactly one box is
    // expected.
    QTest::mouseClick(w.cmdLoad(), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"密码不能为空"});
    EXPECT_TRUE(w.txtpassword()->hasFocus());
    QTest::keyClicks(w.txtpassword(), "pw");
    QTest::mouseClick(w.cmdLoad(), Qt::LeftButton);
    // Boxes accumulate across clicks, so only the newest is checked here.
    EXPECT_EQ(dialogs.texts().last(), "身份证号不能为空");
    EXPECT_TRUE(w.txtID()->hasFocus());
}

TEST_F(FrmLoginTest, ExitEndsTheProgram)
{
    auto up = makeUpload();
    FrmLogin w(*up);
    w.show();
    // The spy is attached after show so it counts only the exit click; the signal's first argument
    // is the exit code, expected to be 0.
    QSignalSpy ends(&w, &FrmLogin::programEnds);
    QTest::mouseClick(w.cmdback(), Qt::LeftButton);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 0);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FrmLoginTest, AFinishedUploadEndsTheProgram)
{
    // This test starts a server of its own, and writeConfig points config.xml at it with an empty
    // LoadTime.
    ScoreServer server;
    ASSERT_TRUE(server.running());
    server.answer({{"UploadTestScore", "Finish1"}});
    program.writeConfig({}, server.wsdl());
    QFile(folders.filePath("ks/a.doc")).open(QIODevice::WriteOnly);
    auto up = makeUpload();
    FrmLogin w(*up);
    w.show();
    QSignalSpy ends(&w, &FrmLogin::programEnds);
    QTest::keyClicks(w.txtname(), "4112001");
    QTest::keyClicks(w.txtpassword(), "pw");
    QTest::keyClicks(w.txtID(), "110101");
    QTest::mouseClick(w.cmdLoad(), Qt::LeftButton);
    // Finish1 in the written part (examPart 1) ends the program, and its box names one more
    // written upload still needed.
    EXPECT_EQ(dialogs.texts(), QStringList{"上传成功，还需上传1次笔试分数!"});
    EXPECT_EQ(ends.size(), 1);
    EXPECT_TRUE(QDir(run.ksPath).isEmpty());
    // The server records the card after unscrambling it, so this compares against the number as
    // typed.
    EXPECT_EQ(server.calls().value(0).value("card").toString(), "4112001");
}

TEST_F(FrmLoginTest, ClosingTheWindowEndsTheProgram)
{
    // A full score of 100 makes closing empty ks; with the fixture's 75 the file would stay.
    run.totalScore = 100;
    QFile(folders.filePath("ks/a.doc")).open(QIODevice::WriteOnly);
    auto up = makeUpload();
    FrmLogin w(*up);
    w.show();
    QSignalSpy ends(&w, &FrmLogin::programEnds);
    // close() goes through the window's close event, the same path the title-bar button takes.
    w.close();
    EXPECT_EQ(ends.size(), 1);
    EXPECT_TRUE(QDir(run.ksPath).isEmpty());
}

// A picture of the window in the build folder (tests/screenshots/frmLogin.png); every caption
// shows whole.
TEST_F(FrmLoginTest, Screenshot)
{
    // A 16-digit card and an 18-digit identity number fill the fields with long text, so clipping
    // shows in the picture and in the width checks.
    setUserSetting("norvo/winks", "card", "4112999999010001");
    passwords.stored = "secret";
    auto up = makeUpload();
    FrmLogin w(*up);
    w.show();
    QTest::keyClicks(w.txtID(), "110101199001011234");
    // Pending layout and paint events run before any child is measured or the window is grabbed.
    QCoreApplication::processEvents();
    for (QWidget* child : w.findChildren<QWidget*>()) {
        // Each child's rectangle, mapped into window coordinates, must lie inside the window.
        EXPECT_TRUE(w.rect().contains(QRect(child->mapTo(&w, QPoint(0, 0)), child->size())))
            << child->objectName().toStdString();
        if (qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child)) {
            // A label or button narrower than its minimumSizeHint would cut its caption.
            EXPECT_GE(child->width(), child->minimumSizeHint().width())
                << child->objectName().toStdString();
        }
    }
    // The pictures go into a folder beside the test executable, made if it is not there yet.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(w.grab().toImage().save(folder + "/frmLogin.png"));
}

} // namespace
} // namespace nv::test
