// SOAP 1.1 envelopes of the score service's calls: the request for an operation of a WSDL with
// positional arguments (document/literal wrapped or rpc, literal or encoded) and the text result
// or fault of a reply.
#pragma once
#include "online/soap_wsdl.h"
#include <QByteArray>
#include <QVariantList>

namespace nv {

class IHeaderHandler;

// The request envelope (UTF-8); the header handler, when given and willing, writes soap:Header.
// Throws SoapError when the number of arguments is not the operation's.
QByteArray BuildSoapRequest(const SoapService& service, const SoapOperation& operation,
                            const QVariantList& arguments, IHeaderHandler* headers);

// The text result of a reply: the text of the first element inside the operation's response
// element. A SOAP fault, or a reply that is not a SOAP 1.1 envelope, throws SoapError with its
// text. Reply headers go to the handler's ReadHeader.
QString ReadSoapResult(const QByteArray& reply, const QString& source, IHeaderHandler* headers);

} // namespace nv
