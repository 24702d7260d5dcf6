/*
 * Builds the WsHeader XML from the handler's three properties and hands it to the serializer as
 * raw text.
 */
#include "online/header_handler.h"

namespace nv {

namespace {

void appendElement(QString& out, const QString& name, const QString& value)
{
    // Skipping empty values means that when only the key is set, the result is <WsHeader
    // xmlns="NS"><Key>k</Key></WsHeader>.
    if (value.isEmpty())
        return;
    out += QLatin1Char('<') + name + QLatin1Char('>') + value.toHtmlEscaped() + QStringLiteral("</")
        + name + QLatin1Char('>');
}

} // namespace

QString HeaderHandler::headerXml(const QString& serviceNamespace) const
{
    // The namespace is escaped too, since it sits inside a quoted attribute.
    QString out = QStringLiteral("<WsHeader  xmlns=\"") + serviceNamespace.toHtmlEscaped()
        + QStringLiteral("\">");
    appendElement(out, QStringLiteral("Key"), key_);
    appendElement(out, QStringLiteral("Password"), password_);
    appendElement(out, QStringLiteral("Time"), ldate_);
    return out + QStringLiteral("</WsHeader>");
}

void HeaderHandler::WriteHeaders(SoapSerializer& serializer)
{
    serializer.writeXml(headerXml(serializer.serviceNamespace()));
}

} // namespace nv
