// The campaign check of "上传成绩" against the test's score server: every reply word, the pass
// mark, the Retry/Cancel loop of a connection that fails, and the records of sReturn.Log.
#include "online/campaign_check.h"
#include "online/score_server.h"
#include "online/service_fakes.h"
#include "run/x_paras.h"

#include <gtest/gtest.h>
#include <memory>

namespace nv::test {
namespace {

// The fixture points the program config at the test score server. Its command line ends in the
// same campaign id as run.campaignId, and its total of 87.5 is above the pass mark, so only the
// server's reply decides the outcome.
class CampaignCheckTest : public WithScoreServer {
protected:
    void SetUp() override
    {
        WithScoreServer::SetUp();
        // Stops if the server could not be started, instead of configuring a program against it.
        if (HasFatalFailure())
            return;
        program.writeConfig(server->wsdl(), server->wsdl());
        run.commandLine = "1,/exam/ks,/exam/pf,4112999999010001,1,,,0,True,4,2,C-2026";
        run.campaignId = "C-2026";
        run.totalScore = 87.5f;
    }
    // Queues the reply for CheckCurrentCampaign and reads the service settings anew on each call,
    // so config rewrites made within a test take effect.
    CampaignOutcome check(const char* reply)
    {
        server->answer({{"CheckCurrentCampaign", reply}});
        return CheckCampaign(run, ReadServiceSettings(), dialogs, &GetConfigValue);
    }

    ServiceProgramFolder program;
    RecordingDialogs dialogs;
    ServiceRun run;
};

// Known refusal words and any text starting with "System.Exception" are shown in a 验证 box.
// Lower-case "exception", RegEnd and an empty reply stop the check silently.
TEST_F(CampaignCheckTest, EveryReplyWord)
{
    struct Case {
        const char* reply;
        CampaignOutcome outcome;
        const char* box; // nullptr: no box
    } cases[] = {
        {"Checked", CampaignOutcome::Open, nullptr},
        {"RegNotBegin", CampaignOutcome::Stopped, "活动未开始，请等待！"},
        {"LessTestTime", CampaignOutcome::Stopped, "答题时间过短！"},
        {"System.Exception: 数据库忙", CampaignOutcome::Stopped, "System.Exception: 数据库忙"},
        {"exception", CampaignOutcome::Stopped, nullptr}, // lower case is no exception text
        {"RegEnd", CampaignOutcome::Stopped, nullptr},
        {"", CampaignOutcome::Stopped, nullptr},
    };
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        EXPECT_EQ(check(c.reply), c.outcome) << c.reply;
        if (c.box) {
            ASSERT_EQ(dialogs.boxes.size(), 1) << c.reply;
            EXPECT_EQ(dialogs.boxes[0].title, "验证");
            EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(c.box));
        } else {
            EXPECT_TRUE(dialogs.boxes.isEmpty()) << c.reply;
        }
    }
    // The campaign id sent to the server is the one in run.campaignId.
    EXPECT_EQ(server->calls().value(0).value("campaignId").toString(), "C-2026");
}

// The pass mark is applied after a "Checked" reply: 60.0 passes, while 59.9 gives NotPassed and a
// box.
TEST_F(CampaignCheckTest, SixtyPassesAndFiftyNineNineIsRefused)
{
    run.totalScore = 60.0f;
    EXPECT_EQ(check("Checked"), CampaignOutcome::Open);
    run.totalScore = 59.9f;
    EXPECT_EQ(check("Checked"), CampaignOutcome::NotPassed);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].title, "验证");
    EXPECT_EQ(dialogs.boxes[0].text, "成绩不及格，不符合上传条件，加油！");
}

// With no campaign id, the check stops and shows 答题时间过短！ without sending any request.
TEST_F(CampaignCheckTest, WithoutACampaignNothingIsAsked)
{
    run.campaignId.clear();
    EXPECT_EQ(check("Checked"), CampaignOutcome::Stopped);
    EXPECT_EQ(dialogs.texts(), QStringList{"答题时间过短！"});
    EXPECT_TRUE(server->received().isEmpty());
}

TEST_F(CampaignCheckTest, TheRecordLogHoldsEveryStep)
{
    program.clearReturnLog();
    check("Checked");
    // The expected record sequence is exact and ends with the reply word.
    EXPECT_EQ(program.returnLog(),
              QStringList({"3 soap", "2 " + run.commandLine, "3 soap finish", "4 DOMDocument",
                           "4 DOMDocument finish", "3 ", "8 C-2026", "1 Checked"}));
}

// Each refused connection offers Retry, logs one setup error mentioning "refused" and sends
// nothing. Two retries and a cancel give three boxes and three such records.
TEST_F(CampaignCheckTest, ARefusedConnectionOffersRetryUntilCancel)
{
    program.writeConfig(QStringLiteral("http://127.0.0.1:%1/?wsdl").arg(ScoreServer::closedPort()),
                        {});
    program.clearReturnLog();
    dialogs.retryAnswers = {true, true, false};
    EXPECT_EQ(check("Checked"), CampaignOutcome::Stopped);
    ASSERT_EQ(dialogs.boxes.size(), 3);
    for (const RecordedBox& box : dialogs.boxes) {
        EXPECT_TRUE(box.retry);
        EXPECT_EQ(box.title, "连接服务器");
        EXPECT_EQ(box.text, "连接服务器失败");
    }
    int setupErrors = 0;
    for (const QString& line : program.returnLog())
        if (line.startsWith("3 ") && line.contains("refused", Qt::CaseInsensitive))
            ++setupErrors;
    EXPECT_EQ(setupErrors, 3);
    EXPECT_TRUE(server->received().isEmpty());
}

TEST_F(CampaignCheckTest, ARetryAfterTheServiceCameBackGoesOn)
{
    program.writeConfig(QStringLiteral("http://127.0.0.1:%1/?wsdl").arg(ScoreServer::closedPort()),
                        {});
    dialogs.retryAnswers = {true};
    // The retry succeeds only because the next attempt picks up the address rewritten here; one
    // box and one server call follow.
    dialogs.onRetry = [&] { program.writeConfig(server->wsdl(), {}); };
    EXPECT_EQ(check("Checked"), CampaignOutcome::Open);
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(server->calls().size(), 1);
}

// A WSDL address that serves something other than XML fails like a refused connection and offers
// Retry.
TEST_F(CampaignCheckTest, AWsdlThatIsNotXmlIsAConnectionFailure)
{
    program.writeConfig(server->notXml(), {});
    EXPECT_EQ(check("Checked"), CampaignOutcome::Stopped);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].retry);
}

TEST_F(CampaignCheckTest, AFailedCallEndsTheCheckWithoutAMessage)
{
    // A SOAP fault and a delayed reply both end the check as Stopped without a box. The last
    // record then holds an empty reply.
    for (const QJsonObject& control :
         {QJsonObject{{"fault", "服务器内部错误"}},
          QJsonObject{{"CheckCurrentCampaign", "Checked"}, {"delay", 3}}}) {
        server->answer(control);
        program.clearReturnLog();
        dialogs.boxes.clear();
        EXPECT_EQ(CheckCampaign(run, ReadServiceSettings(), dialogs, &GetConfigValue),
                  CampaignOutcome::Stopped);
        EXPECT_TRUE(dialogs.boxes.isEmpty());
        EXPECT_EQ(program.returnLog().last(), "1 ");
    }
}

} // namespace
} // namespace nv::test
