// The part of a WSDL 1.1 document a SOAP 1.1 call needs: the service's target namespace, the
// endpoint of its first SOAP 1.1 port, and per operation of that port's binding the SOAPAction,
// the style (document or rpc), the body use (literal or encoded) and the parameters in order.
// Read at run time from the text the service publishes; nothing is generated at build time.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace nv {

struct SoapParameter {
    QString name;
    QString typeNamespace; // the XML Schema type of the value, as the WSDL names it
    QString typeName;
};

struct SoapOperation {
    QString name;
    QString soapAction;
    bool rpc = false;     // style="rpc"; otherwise document
    bool encoded = false; // use="encoded"; otherwise literal
    // rpc: the namespace of the body's operation element. document: the namespace of the
    // wrapper element and, when its schema qualifies local elements, of the parameter elements.
    QString bodyNamespace;
    QString wrapperElement; // document style: the element the parameters are wrapped in
    bool qualifiedParameters = false;
    QList<SoapParameter> parameters;
};

struct SoapService {
    QString targetNamespace;
    QString endpoint; // the soap:address location
    QHash<QString, SoapOperation> operations;
};

// Reads a WSDL document; throws RunError naming what is missing or malformed. source names the
// document in error texts.
SoapService ParseWsdl(const QByteArray& document, const QString& source);

} // namespace nv
