/*
 * Implements a small SOAP client over Qt networking. MSSoapInit fetches and parses a WSDL; call
 * then sends one operation's envelope to the parsed endpoint and reads the result, and it needs a
 * successful MSSoapInit first. Both go through exchange, which runs a request to its end on the
 * calling thread. exchange applies a connect timer, a transfer time-out, a same-host redirect rule
 * and a reply size cap, and turns each failure into a SoapError.
 */
#include "online/soap_client.h"

#include "online/soap_envelope.h"
#include "online/soap_error.h"
#include "platform/paths.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace nv {

namespace {

QUrl addressUrl(const QString& address)
{
    // Text without a scheme, or with a colon as its second character such as "C:\ws\a.wsdl" (which
    // QUrl reads as scheme "c"), is taken as a local file path.
    const QUrl url(address.trimmed());
    if (url.scheme().isEmpty()
        || (address.trimmed().size() > 1 && address.trimmed()[1] == QLatin1Char(':')))
        return QUrl::fromLocalFile(nativePath(address.trimmed()));
    return url;
}

} // namespace

SoapClient::SoapClient(SoapTimeouts timeouts) : timeouts_(timeouts) {}

QByteArray SoapClient::exchange(QNetworkRequest& request, const QByteArray* post,
                                const QString& what)
{
    const QUrl target = request.url();
    if (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")
        && target.scheme() != QLatin1String("file"))
        throw SoapError(QStringLiteral("%1 %2 的协议不受支持").arg(what, target.toString()));
    // Every redirect must be allowed by the redirected handler below, or it is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(timeouts_.transferMs);

    QNetworkAccessManager manager;
    QNetworkReply* reply = post ? manager.post(request, *post) : manager.get(request);
    QEventLoop loop;
    QString failure;
    // fail keeps only the first reason, so a later failure cannot overwrite it.
    const auto fail = [&](const QString& text) {
        if (failure.isEmpty())
            failure = text;
        reply->abort();
    };
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    // The connect timer aborts the reply if the request is not sent in time. A file has no
    // connection, so the timer is never started for one.
    QObject::connect(&connectTimer, &QTimer::timeout, reply, [&] {
        fail(QStringLiteral("连接 %1 超时 (%2 毫秒)").arg(target.host()).arg(timeouts_.connectMs));
    });
    if (target.scheme() != QLatin1String("file")) {
        QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
        connectTimer.start(timeouts_.connectMs);
    }
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& next) {
        // A redirect is followed only to the same host and port and never from https to another
        // scheme; a URL without a port counts as -1 on both sides.
        const bool sameHost = next.host().compare(target.host(), Qt::CaseInsensitive) == 0
            && next.port(target.port(-1)) == target.port(-1);
        const bool downgrade =
            target.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        if (sameHost && !downgrade)
            emit reply->redirectAllowed();
        else
            fail(QStringLiteral("%1 重定向到其他主机 %2, 已拒绝").arg(what, next.toString()));
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        // The size check uses the bytes received so far, so an overlong reply is cut off while it
        // downloads.
        if (received > MaxReplyBytes)
            fail(QStringLiteral("%1 的回答超过 %2 字节").arg(what).arg(MaxReplyBytes));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished again, so the loop runs only while
    // the reply is pending.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    connectTimer.stop();

    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    // The recorded failure is tested first, because the abort it caused also shows up as a reply
    // error.
    if (!failure.isEmpty())
        throw SoapError(failure);
    // Without a recorded failure, a cancel or time-out is reported as no answer within the
    // transfer time.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw SoapError(QStringLiteral("%1 %2 在 %3 毫秒内没有回答")
                            .arg(what, target.toString())
                            .arg(timeouts_.transferMs));
    // A SOAP fault comes with HTTP status 500: the envelope says more than the status.
    if (post && status == 500 && !body.isEmpty())
        return body;
    if (error != QNetworkReply::NoError)
        throw SoapError(QStringLiteral("%1 %2 出错: %3").arg(what, target.toString(), errorText));
    return body;
}

void SoapClient::MSSoapInit(const QString& wsdlAddress, const QString& serviceName,
                            const QString& port, const QString& wsml)
{
    // Cleared first, so a failed initialisation leaves the client unable to call.
    ready_ = false;
    if (!serviceName.isEmpty() || !port.isEmpty() || !wsml.isEmpty())
        throw SoapError(QStringLiteral("服务名、端口和 WSML 参数不受支持, 应为空"));
    if (wsdlAddress.trimmed().isEmpty())
        throw SoapError(QStringLiteral("没有服务描述 (WSDL) 地址"));
    QNetworkRequest request(addressUrl(wsdlAddress));
    const QByteArray document = exchange(request, nullptr, QStringLiteral("服务描述"));
    // The WSDL is parsed with the address actually requested, after any file-path conversion.
    service_ = ParseWsdl(document, request.url().toString());
    ready_ = true;
}

QString SoapClient::call(const QString& operation, const QVariantList& arguments)
{
    if (!ready_)
        throw SoapError(QStringLiteral("SOAP 客户端未初始化, 不能调用 %1").arg(operation));
    const auto op = service_.operations.constFind(operation);
    if (op == service_.operations.constEnd())
        throw SoapError(QStringLiteral("服务描述中没有操作 %1").arg(operation));
    const QByteArray envelope = BuildSoapRequest(service_, *op, arguments, headers_);
    QNetworkRequest request{QUrl(service_.endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=utf-8"));
    // The SOAP action from the WSDL operation is sent in double quotes.
    request.setRawHeader("SOAPAction", '"' + op->soapAction.toUtf8() + '"');
    const QString what = QStringLiteral("服务器");
    // The reply body, a SOAP fault sent with status 500 included, goes to ReadSoapResult together
    // with the endpoint and the header list.
    return ReadSoapResult(exchange(request, &envelope, what), service_.endpoint, headers_);
}

} // namespace nv
