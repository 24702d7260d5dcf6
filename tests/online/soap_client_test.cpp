// The SOAP layer and the service header against a real SOAP 1.1 server (spyne): the WSDL read at
// run time, calls with positional arguments, the header as the server receives it, and every
// failure turned into an error with its text.
#include "online/header_handler.h"
#include "online/score_server.h"
#include "online/soap_client.h"
#include "online/soap_envelope.h"
#include "online/soap_error.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace nv::test {
namespace {

// All tests share the suite's server, which starts each one with an empty record and no answers
// set.
class SoapClientTest : public WithScoreServer {
protected:
    // The second value is how long to wait for a reply, as the 300 in AReplyThatNeverComesTimesOut
    // shows.
    static SoapTimeouts quick() { return {2000, 1000}; }

    // The error text of a failing step.
    template <typename F>
    static QString errorOf(F&& step)
    {
        // Runs the step and returns the error's description after checking its number; without a
        // throw it records a failure and returns an empty string, so the contains checks that
        // follow fail too.
        try {
            step();
        } catch (const SoapError& e) {
            EXPECT_EQ(e.number(), SoapErrorNumber);
            return e.description();
        }
        ADD_FAILURE() << "no error";
        return {};
    }
};

TEST_F(SoapClientTest, ReadsTheOperationsOfThePublishedWsdl)
{
    SoapClient client(quick());
    client.MSSoapInit(server->wsdl());
    const SoapService& s = client.service();
    EXPECT_EQ(s.targetNamespace, "urn:nvscore:score-service");
    EXPECT_TRUE(s.endpoint.startsWith("http://127.0.0.1:")) << s.endpoint.toStdString();
    const SoapOperation upload = s.operations.value("UploadTestScore");
    // The published operation is document/literal: neither rpc nor encoded.
    EXPECT_FALSE(upload.rpc);
    EXPECT_FALSE(upload.encoded);
    EXPECT_EQ(upload.soapAction, "UploadTestScore");
    QStringList names, types;
    for (const SoapParameter& p : upload.parameters) {
        names << p.name;
        types << p.typeName;
    }
    // The parameters come in the order that call() matches positional arguments to.
    EXPECT_EQ(names, QStringList({"score", "subjectCode", "examPart", "idNumber"}));
    EXPECT_EQ(types, QStringList({"string", "short", "short", "string"}));
    EXPECT_EQ(s.operations.value("CheckCurrentCampaign").parameters.size(), 1);
}

TEST_F(SoapClientTest, CallsByNameAndReturnsTheTextResult)
{
    // An empty reply and a non-ASCII one are included; each round builds a new client and reads
    // the WSDL again.
    for (const char* reply : {"Checked", "RegNotBegin", "LessTestTime", "", "校验通过"}) {
        server->answer({{"CheckCurrentCampaign", reply}});
        SoapClient client(quick());
        client.MSSoapInit(server->wsdl());
        // The argument holds & and <, which must be escaped on the wire and read back unchanged by
        // the server.
        EXPECT_EQ(client.call("CheckCurrentCampaign", {"活动-7 & <b>"}), QString::fromUtf8(reply));
    }
    const QList<QJsonObject> calls = server->calls();
    // Five rounds, five recorded calls; the last carries the argument decoded back to its text.
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls.last().value("campaignId").toString(), "活动-7 & <b>");
    const QStringList raw = server->rawRequests();
    EXPECT_TRUE(raw.last().contains("&amp; &lt;b&gt;")) << raw.last().toStdString();
    // The SOAPAction HTTP header arrives quoted, as SOAP 1.1 has it.
    EXPECT_EQ(server->received().first().value("soapAction").toString(),
              "\"CheckCurrentCampaign\"");
}

TEST_F(SoapClientTest, TheServerReadsTheHeaderAndTheArgumentsInOrder)
{
    server->answer({{"UploadTestScore", "Finish1"}});
    HeaderHandler header;
    header.setKey("K1");
    header.setPassword("P2");
    header.setLdate("200937850");
    SoapClient client(quick());
    client.setHeaderHandler(&header);
    client.MSSoapInit(server->wsdl());
    // "31", 4, 2 and "AB" go to score, subjectCode, examPart and idNumber in the WSDL's order.
    EXPECT_EQ(client.call("UploadTestScore", {"31", 4, 2, "AB"}), "Finish1");
    const QJsonObject call = server->calls().value(0);
    EXPECT_EQ(call.value("Key").toString(), "K1");
    EXPECT_EQ(call.value("Password").toString(), "P2");
    EXPECT_EQ(call.value("Time").toString(), "200937850");
    EXPECT_EQ(call.value("score").toString(), "31");
    EXPECT_EQ(call.value("subjectCode").toInt(), 4);
    EXPECT_EQ(call.value("examPart").toInt(), 2);
    EXPECT_EQ(call.value("idNumber").toString(), "AB");
    // The header is one element in the service namespace with Key, Password and Time in that
    // order.
    EXPECT_TRUE(server->rawRequests().value(0).contains(
        "<WsHeader  xmlns=\"urn:nvscore:score-service\"><Key>K1</Key><Password>P2</Password>"
        "<Time>200937850</Time></WsHeader>"));
}

// A password built to close its element and add a Time of its own must arrive as plain text, with
// Time still "2".
TEST_F(SoapClientTest, HeaderValuesAreEscapedSoNothingIsInjected)
{
    HeaderHandler header;
    header.setKey("a<b&c");
    header.setPassword("</Password><Time>1</Time><Password>x");
    header.setLdate("2");
    SoapClient client(quick());
    client.setHeaderHandler(&header);
    client.MSSoapInit(server->wsdl());
    client.call("UploadTestScore", {"1", 1, 1, "x"});
    const QJsonObject call = server->calls().value(0);
    EXPECT_EQ(call.value("Key").toString(), "a<b&c");
    EXPECT_EQ(call.value("Password").toString(), "</Password><Time>1</Time><Password>x");
    EXPECT_EQ(call.value("Time").toString(), "2");
}

// No server is involved: headerXml builds the header text for a given namespace.
TEST(HeaderHandlerText, ElementsInOrderAndEmptyOnesLeftOut)
{
    struct Case {
        const char* key;
        const char* password;
        const char* ldate;
        const char* header;
    } cases[] = {
        {"", "", "", "<WsHeader  xmlns=\"urn:s\"></WsHeader>"},
        {"", "", "2009", "<WsHeader  xmlns=\"urn:s\"><Time>2009</Time></WsHeader>"},
        {"k", "", "t", "<WsHeader  xmlns=\"urn:s\"><Key>k</Key><Time>t</Time></WsHeader>"},
        {"k", "p", "t",
         "<WsHeader  xmlns=\"urn:s\"><Key>k</Key><Password>p</Password><Time>t</Time></WsHeader>"},
        {"<&>\"", "", "", "<WsHeader  xmlns=\"urn:s\"><Key>&lt;&amp;&gt;&quot;</Key></WsHeader>"},
    };
    // Empty values are left out, the rest keep the order Key, Password, Time, and <, &, > and "
    // are escaped; WillWriteHeaders is true even when all three are empty.
    for (const Case& c : cases) {
        HeaderHandler h;
        h.setKey(c.key);
        h.setPassword(c.password);
        h.setLdate(c.ldate);
        EXPECT_EQ(h.headerXml("urn:s"), c.header);
        EXPECT_TRUE(h.WillWriteHeaders());
    }
}

TEST_F(SoapClientTest, ASoapFaultIsAnErrorWithItsText)
{
    server->answer({{"fault", "活动数据库不可用"}});
    SoapClient client(quick());
    client.MSSoapInit(server->wsdl());
    // A SOAP fault becomes a SoapError whose text carries both a SOAP-error marker and the fault
    // string.
    const QString text = errorOf([&] { client.call("CheckCurrentCampaign", {"c"}); });
    EXPECT_TRUE(text.contains("SOAP 错误")) << text.toStdString();
    EXPECT_TRUE(text.contains("活动数据库不可用")) << text.toStdString();
}

TEST_F(SoapClientTest, AReplyThatNeverComesTimesOut)
{
    // The server waits 3 seconds before replying while the client waits only 300 ms, and the error
    // names the 300 ms it waited.
    server->answer({{"CheckCurrentCampaign", "Checked"}, {"delay", 3}});
    SoapClient client({2000, 300});
    client.MSSoapInit(server->wsdl());
    const QString text = errorOf([&] { client.call("CheckCurrentCampaign", {"c"}); });
    EXPECT_TRUE(text.contains("300 毫秒内没有回答")) << text.toStdString();
}

TEST_F(SoapClientTest, AWsdlThatIsNotXmlIsRefused)
{
    SoapClient client(quick());
    const QString text = errorOf([&] { client.MSSoapInit(server->notXml()); });
    EXPECT_TRUE(text.contains("不是 XML")) << text.toStdString();
    EXPECT_TRUE(errorOf([&] { client.call("CheckCurrentCampaign", {"c"}); }).contains("未初始化"));
}

TEST_F(SoapClientTest, FailuresOfTheConnectionAndTheCall)
{
    SoapClient client(quick());
    // closedPort binds a free port and releases it, so the connection is refused and the error
    // text passes on that reason.
    const QString refused = errorOf([&] {
        client.MSSoapInit(
            QStringLiteral("http://127.0.0.1:%1/?wsdl").arg(ScoreServer::closedPort()));
    });
    EXPECT_TRUE(refused.contains("refused", Qt::CaseInsensitive)) << refused.toStdString();
    EXPECT_TRUE(errorOf([&] { client.MSSoapInit({}); }).contains("没有服务描述"));
    // MSSoapInit's second argument must be empty; a name there is refused with its own message.
    EXPECT_TRUE(errorOf([&] { client.MSSoapInit(server->wsdl(), "svc"); }).contains("应为空"));

    // After a successful init the remaining errors come from the call checks: an unknown operation
    // is named, and a wrong argument count states the 4 expected.
    client.MSSoapInit(server->wsdl());
    EXPECT_TRUE(errorOf([&] { client.call("NoSuchOperation", {}); }).contains("NoSuchOperation"));
    EXPECT_TRUE(errorOf([&] { client.call("UploadTestScore", {"1"}); }).contains("需要 4 个参数"));
}

// rpc/encoded services get the operation element in the body's namespace and typed arguments.
TEST(SoapEnvelope, RpcEncodedWsdl)
{
    // An rpc/encoded description; the endpoint on port 9 is only parsed and read back, never
    // contacted.
    const QByteArray wsdl = R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"
        xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xsd="http://www.w3.org/2001/XMLSchema"
        xmlns:tns="urn:old" targetNamespace="urn:old">
      <message name="UploadIn"><part name="s" type="xsd:string"/><part name="code" type="xsd:short"/></message>
      <portType name="P"><operation name="UploadTestScore"><input message="tns:UploadIn"/></operation></portType>
      <binding name="B" type="tns:P"><soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
        <operation name="UploadTestScore"><soap:operation soapAction="urn:old#Upload"/>
          <input><soap:body use="encoded" namespace="urn:old:body"
            encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"/></input></operation></binding>
      <service name="S"><port name="Port" binding="tns:B"><soap:address location="http://127.0.0.1:9/x"/></port></service>
    </definitions>)";
    const SoapService s = ParseWsdl(wsdl, "old.wsdl");
    const SoapOperation op = s.operations.value("UploadTestScore");
    EXPECT_TRUE(op.rpc);
    EXPECT_TRUE(op.encoded);
    EXPECT_EQ(op.soapAction, "urn:old#Upload");
    EXPECT_EQ(s.endpoint, "http://127.0.0.1:9/x");
    // With no header handler the request is built without a header.
    const QString request = QString::fromUtf8(BuildSoapRequest(s, op, {"31", 4}, nullptr));
    EXPECT_TRUE(request.contains("<ns:UploadTestScore")) << request.toStdString();
    EXPECT_TRUE(request.contains("xmlns:ns=\"urn:old:body\""));
    EXPECT_TRUE(request.contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    // Encoded use marks each argument with its xsi:type, here the short from the message part.
    EXPECT_TRUE(request.contains("<code xsi:type=\"xsd:short\">4</code>")) << request.toStdString();
}

TEST(SoapEnvelope, UnreadableWsdlsAndRepliesNameTheProblem)
{
    // Returns an empty string when no error is thrown, so each contains check below then fails.
    const auto wsdlError = [](const QByteArray& text) {
        try {
            ParseWsdl(text, "x.wsdl");
        } catch (const SoapError& e) {
            return e.description();
        }
        return QString();
    };
    // "<html>" is not well-formed XML, "<a/>" is XML but not a WSDL, and an empty definitions
    // element has no soap:address to call.
    EXPECT_TRUE(wsdlError("<html>").contains("不是 XML"));
    EXPECT_TRUE(wsdlError("<a/>").contains("不是 WSDL"));
    EXPECT_TRUE(wsdlError("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"/>")
                    .contains("soap:address"));
    const auto replyError = [](const QByteArray& text) {
        try {
            ReadSoapResult(text, "srv", nullptr);
        } catch (const SoapError& e) {
            return e.description();
        }
        return QString();
    };
    // A reply that is XML but not a SOAP 1.1 envelope gets a message of its own.
    EXPECT_TRUE(replyError("oops").contains("不是 XML"));
    EXPECT_TRUE(replyError("<x/>").contains("不是 SOAP 1.1 信封"));
}

// An independent client (zeep) calls the same server through the WSDL it publishes: the server
// the tests use speaks its WSDL, not a dialect shaped to this client.
TEST_F(SoapClientTest, ZeepCallsTheSameServer)
{
    // Both operations get an answer, because the script is given only the WSDL address.
    server->answer({{"CheckCurrentCampaign", "Checked"}, {"UploadTestScore", "Finish2"}});
    QProcess zeep;
    zeep.start("/usr/bin/python3",
               {QStringLiteral(NV_SCORE_SERVICE_DIR "/zeep_call.py"), server->wsdl()});
    ASSERT_TRUE(zeep.waitForFinished(30000));
    EXPECT_EQ(zeep.exitCode(), 0) << zeep.readAllStandardError().toStdString();
    // The script prints each reply on its own line, the campaign check first and the upload
    // second.
    EXPECT_EQ(zeep.readAllStandardOutput(), "Checked\nFinish2\n");
    const QList<QJsonObject> calls = server->calls();
    ASSERT_EQ(calls.size(), 2);
    // The second call is zeep's upload; the server read its header and its positional arguments
    // the same way it reads this client's.
    EXPECT_EQ(calls[1].value("Time").toString(), "200937850");
    EXPECT_EQ(calls[1].value("subjectCode").toInt(), 4);
}

} // namespace
} // namespace nv::test
