/*
 * Builds the SOAP 1.1 request for one operation and turns a reply back into its text result.
 * BuildSoapRequest writes the envelope with QXmlStreamWriter into a QString and lets the header
 * handler add raw header XML through StringSerializer. ReadSoapResult parses the reply with
 * ReadXmlTree, passes each header element to the handler, throws SoapError on a Fault and
 * otherwise returns the result text. Both use a SoapOperation from ParseWsdl, whose rpc, encoded,
 * bodyNamespace and parameter fields decide the shape of the body.
 */
#include "online/soap_envelope.h"

#include "online/header_handler.h"
#include "online/soap_error.h"
#include "online/xml_tree.h"

#include <QXmlStreamWriter>

namespace nv {

namespace {

const QString Envelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString Encoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString Xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString Xsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Raw header XML goes straight into the text the writer writes to.
class StringSerializer : public SoapSerializer {
public:
    StringSerializer(QXmlStreamWriter& writer, QString& text, QString ns)
        : writer_(writer), text_(text), ns_(std::move(ns))
    {}
    // The raw header text skips the writer and is appended straight to the shared QString. The
    // pending start tag must therefore be closed first, or the header XML would land inside the
    // unfinished tag.
    void writeXml(const QString& raw) override
    {
        writer_.writeCharacters(QString()); // closes the pending start tag
        text_ += raw;
    }
    QString serviceNamespace() const override { return ns_; }

private:
    QXmlStreamWriter& writer_;
    QString& text_;
    QString ns_;
};

QString valueText(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool
        ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
        : value.toString();
}

} // namespace

QByteArray BuildSoapRequest(const SoapService& service, const SoapOperation& op,
                            const QVariantList& arguments, IHeaderHandler* headers)
{
    // This check runs before anything is written, so op.parameters[i] in the loop below is always
    // in range. Arguments pair with parameters by position only.
    if (arguments.size() != op.parameters.size())
        throw SoapError(QStringLiteral("操作 %1 需要 %2 个参数, 调用给了 %3 个")
                            .arg(op.name)
                            .arg(op.parameters.size())
                            .arg(arguments.size()));
    QString text;
    QXmlStreamWriter w(&text);
    w.writeStartDocument();
    // All prefixes are declared on the Envelope element. That is why the literal "xsd:" later
    // written into xsi:type values resolves to the XML Schema namespace.
    w.writeNamespace(Envelope, QStringLiteral("soap"));
    w.writeNamespace(Xsi, QStringLiteral("xsi"));
    w.writeNamespace(Xsd, QStringLiteral("xsd"));
    if (!op.bodyNamespace.isEmpty())
        w.writeNamespace(op.bodyNamespace, QStringLiteral("ns"));
    w.writeStartElement(Envelope, QStringLiteral("Envelope"));
    if (headers && headers->WillWriteHeaders()) {
        w.writeStartElement(Envelope, QStringLiteral("Header"));
        StringSerializer serializer(w, text, service.targetNamespace);
        headers->WriteHeaders(serializer);
        w.writeEndElement();
    }
    w.writeStartElement(Envelope, QStringLiteral("Body"));
    if (op.rpc) {
        w.writeStartElement(op.bodyNamespace, op.name);
        if (op.encoded)
            w.writeAttribute(Envelope, QStringLiteral("encodingStyle"), Encoding);
    } else {
        w.writeStartElement(op.bodyNamespace, op.wrapperElement);
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const SoapParameter& p = op.parameters[i];
        // Parameter elements are namespace-qualified only in document style when the schema sets
        // elementFormDefault qualified. For example, rpc encoded with parameter id of xsd:int and
        // argument 42 writes <id xsi:type="xsd:int">42</id>.
        if (!op.rpc && op.qualifiedParameters)
            w.writeStartElement(op.bodyNamespace, p.name);
        else
            w.writeStartElement(p.name);
        if (op.encoded && p.typeNamespace == Xsd)
            w.writeAttribute(Xsi, QStringLiteral("type"), QStringLiteral("xsd:") + p.typeName);
        w.writeCharacters(valueText(arguments[i]));
        w.writeEndElement();
    }
    w.writeEndElement(); // operation
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    return text.toUtf8();
}

QString ReadSoapResult(const QByteArray& reply, const QString& source, IHeaderHandler* headers)
{
    QString problem;
    const std::optional<XmlElement> root = ReadXmlTree(reply, problem);
    if (!root)
        throw SoapError(QStringLiteral("%1 的回答不是 XML: %2").arg(source, problem));
    if (root->ns != Envelope || root->name != QLatin1String("Envelope"))
        throw SoapError(
            QStringLiteral("%1 的回答不是 SOAP 1.1 信封 (根元素 %2)").arg(source, root->name));
    // Headers are handed over before the body is checked, so ReadHeader sees them even when the
    // reply is a fault.
    if (const XmlElement* header = root->first(Envelope, QStringLiteral("Header"));
        header && headers)
        for (const XmlElement& h : header->children)
            headers->ReadHeader(h);
    const XmlElement* body = root->first(Envelope, QStringLiteral("Body"));
    const XmlElement* response = body ? body->firstChildElement() : nullptr;
    if (!response)
        throw SoapError(QStringLiteral("%1 的回答没有 SOAP 正文").arg(source));
    if (response->ns == Envelope && response->name == QLatin1String("Fault")) {
        const XmlElement* code = response->first({}, QStringLiteral("faultcode"));
        const XmlElement* string = response->first({}, QStringLiteral("faultstring"));
        throw SoapError(QStringLiteral("%1 返回 SOAP 错误 %2: %3")
                            .arg(source, code ? code->text.trimmed() : QString(),
                                 string ? string->text.trimmed() : QString()));
    }
    // With <XResponse><XResult>87</XResult></XResponse> the result is "87". If the response
    // element has no child, its own text is returned. The text is not trimmed.
    const XmlElement* result = response->firstChildElement();
    return result ? result->text : response->text;
}

} // namespace nv
