// A SOAP 1.1 client on Qt Network for the score service: initialised from a WSDL address read at
// run time, it calls an operation by name with positional arguments and returns the text result.
// Every failure (the WSDL unreachable or not XML, a refused connection, an HTTP error, a SOAP
// fault, a time-out, an unreadable reply) is a SoapError with its text. Calls wait on the calling
// thread; the window keeps painting but takes no input meanwhile. HTTPS is verified against the
// system's certificates; a redirect to another host or from https to http is refused.
#pragma once
#include "online/soap_wsdl.h"
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantList>

class QNetworkRequest;

namespace nv {

class IHeaderHandler;

struct SoapTimeouts {
    int connectMs = 15000;  // until the request has been sent
    int transferMs = 30000; // without any data moving
};

class SoapClient {
public:
    explicit SoapClient(SoapTimeouts timeouts = {});

    // The handler that writes the request headers and reads the reply's; attach before calls.
    void setHeaderHandler(IHeaderHandler* handler) { headers_ = handler; }
    // Fetches and reads the WSDL at wsdlAddress (an http, https or file URL, or a path). The
    // service, port and WSML arguments of the original toolkit are accepted and must be empty.
    void MSSoapInit(const QString& wsdlAddress, const QString& serviceName = {},
                    const QString& port = {}, const QString& wsml = {});
    // Calls the operation; the text result.
    QString call(const QString& operation, const QVariantList& arguments);

    const SoapService& service() const { return service_; }

    // Replies larger than this are refused.
    static constexpr qint64 MaxReplyBytes = 4 * 1024 * 1024;

private:
    QByteArray exchange(QNetworkRequest& request, const QByteArray* post, const QString& what);

    SoapTimeouts timeouts_;
    IHeaderHandler* headers_ = nullptr;
    SoapService service_;
    bool ready_ = false;
};

} // namespace nv
