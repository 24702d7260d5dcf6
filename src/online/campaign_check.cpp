/*
 * Decides whether the upload window may follow the report. It logs the run, connects a SOAP client
 * to the campaign service's WSDL, and keeps retrying for as long as the student picks Retry. It
 * then asks CheckCurrentCampaign about the run's campaign and maps the reply to an outcome,
 * showing a box for each refusal it recognises.
 */
#include "online/campaign_check.h"

#include "online/service_dialogs.h"
#include "online/soap_client.h"
#include "platform/run_error.h"
#include "run/logs.h"

namespace nv {

namespace {

const QString Title = QStringLiteral("验证");

} // namespace

CampaignOutcome CheckCampaign(const ServiceRun& run, const ServiceSettings& settings,
                              ServiceDialogs& dialogs, const ConfigReader& config)
{
    RunLogs::ReturnLog(3, QStringLiteral("soap"));
    RunLogs::ReturnLog(2, run.commandLine);
    SoapClient client(settings.timeouts);
    RunLogs::ReturnLog(3, QStringLiteral("soap finish"));

    // An empty campaign stops before any connection is tried, with the same box as a
    // "LessTestTime" reply.
    if (run.campaignId.isEmpty()) {
        dialogs.inform(Title, QStringLiteral("答题时间过短！"));
        return CampaignOutcome::Stopped;
    }

    // Each attempt starts from a clear error state.
    for (;;) {
        QString error;
        try {
            client.MSSoapInit(config(QStringLiteral("ws/LoadTime")));
        } catch (const RunError& e) {
            error = e.description();
        }
        RunLogs::ReturnLog(3, error);
        // An empty error means MSSoapInit returned normally; the log line above records the empty
        // text as well.
        if (error.isEmpty())
            break;
        if (!dialogs.retryOrCancel(QStringLiteral("连接服务器"), QStringLiteral("连接服务器失败")))
            return CampaignOutcome::Stopped;
    }

    RunLogs::ReturnLog(8, run.campaignId);
    QString reply;
    try {
        reply = client.call(QStringLiteral("CheckCurrentCampaign"), {run.campaignId});
    } catch (const RunError& e) {
        // The check ends without a message; the trace keeps why.
        RunLogs::RunTraceLog(QStringLiteral("CheckCurrentCampaign: ") + e.description());
    }
    // After a failed call the reply is still empty, so it reaches the "Checked" test below and
    // stops without a box.
    RunLogs::ReturnLog(1, reply);

    if (reply.contains(QLatin1String("Exception"))) {
        dialogs.inform(Title, reply);
        return CampaignOutcome::Stopped;
    }
    if (reply == QLatin1String("RegNotBegin")) {
        dialogs.inform(Title, QStringLiteral("活动未开始，请等待！"));
        return CampaignOutcome::Stopped;
    }
    if (reply == QLatin1String("LessTestTime")) {
        dialogs.inform(Title, QStringLiteral("答题时间过短！"));
        return CampaignOutcome::Stopped;
    }
    // Any other reply, an empty one included, stops without a box.
    if (reply != QLatin1String("Checked"))
        return CampaignOutcome::Stopped;
    // The comparison is on the float total, so 59.5 gives NotPassed and 60 gives Open.
    if (run.totalScore >= 60)
        return CampaignOutcome::Open;
    dialogs.inform(Title, QStringLiteral("成绩不及格，不符合上传条件，加油！"));
    return CampaignOutcome::NotPassed;
}

} // namespace nv
