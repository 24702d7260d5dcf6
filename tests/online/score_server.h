// The score service of the tests: service/score_service.py, a SOAP server made with Debian's
// python3-spyne, run by Debian's own /usr/bin/python3 on a free loopback port and ended by its
// process id. The test sets what it answers (the control file) and reads what it received.
#pragma once
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace nv::test {

class ScoreServer {
public:
    // The constant the server forms the run-time scrambling key with.
    explicit ScoreServer(const QString& constant = QStringLiteral("NV"));
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    bool running() const { return port_ > 0; }
    QString wsdl() const;   // http://127.0.0.1:PORT/?wsdl
    QString notXml() const; // a page that is not XML
    qint64 pid() const { return process_.processId(); }

    // What the next calls answer: {"CheckCurrentCampaign": ..., "UploadTestScore": ...,
    // "fault": text, "delay": seconds}.
    void answer(const QJsonObject& control);
    // Every request received since the last clear: raw envelopes ({"raw": ...}) and what the
    // service read of them ({"call": ...}).
    QList<QJsonObject> received() const;
    QList<QJsonObject> calls() const; // only the {"call": ...} entries
    QStringList rawRequests() const;  // only the raw envelopes
    void clear();

    // A loopback port nothing listens on (a refused connection).
    static int closedPort();

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

// Test suites that share one score server: started before the suite's first test, ended after
// its last; every test starts with no record and an empty control file.
class WithScoreServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<ScoreServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(server->running()) << "the spyne test server did not start";
        server->clear();
        server->answer({});
    }
    static inline std::unique_ptr<ScoreServer> server;
};

inline ScoreServer::ScoreServer(const QString& constant)
{
    answer({});
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments({QStringLiteral(NV_SCORE_SERVICE_DIR "/score_service.py"),
                           QStringLiteral("--record"), folder_.filePath(QStringLiteral("record")),
                           QStringLiteral("--control"), folder_.filePath(QStringLiteral("control")),
                           QStringLiteral("--constant"), constant});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10000))
        return;
    while (process_.state() == QProcess::Running && !process_.canReadLine())
        process_.waitForReadyRead(20000);
    const QList<QByteArray> line = process_.readLine().trimmed().split(' ');
    if (line.size() == 2 && line[0] == "port")
        port_ = line[1].toInt();
}

inline ScoreServer::~ScoreServer()
{
    const qint64 pid = process_.processId();
    if (pid > 0) {
        ::kill(pid_t(pid), SIGTERM);
        process_.waitForFinished(5000);
    }
}

inline QString ScoreServer::wsdl() const
{
    return QStringLiteral("http://127.0.0.1:%1/?wsdl").arg(port_);
}
inline QString ScoreServer::notXml() const
{
    return QStringLiteral("http://127.0.0.1:%1/notxml?wsdl").arg(port_);
}

inline void ScoreServer::answer(const QJsonObject& control)
{
    QFile f(folder_.filePath(QStringLiteral("control")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QJsonDocument(control).toJson());
}

inline QList<QJsonObject> ScoreServer::received() const
{
    QList<QJsonObject> out;
    QFile f(folder_.filePath(QStringLiteral("record")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

inline QList<QJsonObject> ScoreServer::calls() const
{
    QList<QJsonObject> out;
    for (const QJsonObject& o : received())
        if (o.contains(QStringLiteral("call")))
            out << o;
    return out;
}

inline QStringList ScoreServer::rawRequests() const
{
    QStringList out;
    for (const QJsonObject& o : received())
        if (o.contains(QStringLiteral("raw")))
            out << o.value(QStringLiteral("raw")).toString();
    return out;
}

inline void ScoreServer::clear() { QFile::remove(folder_.filePath(QStringLiteral("record"))); }

inline int ScoreServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace nv::test
