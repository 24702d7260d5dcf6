/*
 * Builds an owned XmlElement tree with QXmlStreamReader and offers child lookup and QName
 * resolution on it. ReadXmlTree keeps a stack of open elements and a stack of namespace scopes
 * that elements share. Later, resolve can then map a prefix written in an attribute value to its
 * namespace.
 */
#include "online/xml_tree.h"

#include <QXmlStreamReader>

namespace nv {

QList<const XmlElement*> XmlElement::all(const QString& ns_, const QString& name_) const
{
    QList<const XmlElement*> out;
    for (const XmlElement& c : children)
        if (c.ns == ns_ && c.name == name_)
            out << &c;
    return out;
}

const XmlElement* XmlElement::first(const QString& ns_, const QString& name_) const
{
    for (const XmlElement& c : children)
        if (c.ns == ns_ && c.name == name_)
            return &c;
    return nullptr;
}

const XmlElement* XmlElement::firstChildElement() const
{
    // children holds only elements, never text, so this is the first child element.
    return children.isEmpty() ? nullptr : &children.first();
}

std::pair<QString, QString> XmlElement::resolve(const QString& qname) const
{
    const qsizetype colon = qname.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : qname.left(colon);
    // Without a colon, indexOf gives -1, the prefix is empty and mid(0) keeps the whole name, so
    // "Score" resolves in the default namespace. A prefix not in scope gives an empty namespace.
    return {prefixes ? prefixes->value(prefix) : QString(), qname.mid(colon + 1)};
}

std::optional<XmlElement> ReadXmlTree(const QByteArray& document, QString& error)
{
    QXmlStreamReader reader(document);
    XmlElement root;
    QList<XmlElement*> open; // the path from the root to the element being read
    auto scope = std::make_shared<QHash<QString, QString>>();
    QList<std::shared_ptr<QHash<QString, QString>>> scopes;
    bool seenRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XmlElement* element = nullptr;
            // Only the innermost open element gains children, so the ancestor pointers held in
            // open stay valid when a list grows. A second top-level element ends the reading.
            if (open.isEmpty()) {
                if (seenRoot)
                    break;
                seenRoot = true;
                element = &root;
            } else {
                open.last()->children.append(XmlElement());
                element = &open.last()->children.last();
            }
            // The scope in force before this element is pushed and restored at its end. A new hash
            // is copied only when the element declares namespaces; otherwise it shares its
            // parent's.
            scopes << scope;
            if (!reader.namespaceDeclarations().isEmpty()) {
                scope = std::make_shared<QHash<QString, QString>>(*scope);
                for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
                    scope->insert(d.prefix().toString(), d.namespaceUri().toString());
            }
            element->ns = reader.namespaceUri().toString();
            element->name = reader.name().toString();
            element->prefixes = scope;
            for (const QXmlStreamAttribute& a : reader.attributes())
                element->attributes.insert(a.qualifiedName().toString(), a.value().toString());
            open << element;
        } else if (reader.isEndElement()) {
            open.removeLast();
            scope = scopes.takeLast();
        } else if (reader.isCharacters() && !open.isEmpty()) {
            open.last()->text += reader.text();
        }
    }
    if (reader.hasError() || !seenRoot) {
        error = reader.hasError()
            ? QStringLiteral("%1 (第 %2 行)").arg(reader.errorString()).arg(reader.lineNumber())
            : QStringLiteral("没有元素");
        return std::nullopt;
    }
    return root;
}

} // namespace nv
