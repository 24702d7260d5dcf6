// A small read-only element tree built with QXmlStreamReader, for the service description and
// the SOAP replies: elements with their namespace, attributes, the namespace prefixes in scope
// (to resolve QName values such as type="tns:Score") and their text.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace nv {

struct XmlElement {
    QString ns;
    QString name;                       // local name
    QHash<QString, QString> attributes; // by qualified name as written ("xsi:nil", "type")
    std::shared_ptr<QHash<QString, QString>> prefixes; // prefix -> namespace in scope
    QString text;                                      // the element's own character data
    QList<XmlElement> children;

    QString attribute(const QString& qualifiedName) const
    {
        return attributes.value(qualifiedName);
    }
    // The children with this namespace and local name, in document order.
    QList<const XmlElement*> all(const QString& ns, const QString& name) const;
    const XmlElement* first(const QString& ns, const QString& name) const;
    const XmlElement* firstChildElement() const;
    // A QName value ("tns:Score", or "Score" in the default namespace) as namespace and local name.
    std::pair<QString, QString> resolve(const QString& qname) const;
};

// The document's root element; nullopt with error set to the reader's complaint and its line when
// the text is not well-formed XML.
std::optional<XmlElement> ReadXmlTree(const QByteArray& document, QString& error);

} // namespace nv
