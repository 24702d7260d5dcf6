#include "platform/xml_document.h"

#include "platform/paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <pugixml.hpp>

namespace nv {

namespace {

// pugixml reads only Unicode encodings: a document declared GBK or GB2312 is converted to UTF-8
// (GB18030 decodes both) and its declaration rewritten to say so.
QByteArray toUtf8IfChinese(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*([\"'])(gbk|gb2312)\\1"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(200));
    // Most documents are not declared GBK or GB2312; they are told apart without the pattern,
    // which is compiled on its first match.
    if (!head.contains(QLatin1String("gb"), Qt::CaseInsensitive))
        return bytes;
    const QRegularExpressionMatch m = declaration.match(head);
    if (!m.hasMatch())
        return bytes;
    QStringDecoder decoder("GB18030");
    QString text = decoder.decode(bytes);
    text.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("UTF-8"));
    return text.toUtf8();
}

// The node's text as the original's XML object gave it: all text below it, ends trimmed.
QString nodeText(const pugi::xpath_node& selected)
{
    if (const pugi::xml_attribute a = selected.attribute())
        return QString::fromUtf8(a.value()).trimmed();
    const pugi::xml_node node = selected.node();
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value()).trimmed();
    struct Collector : pugi::xml_tree_walker {
        QByteArray text;
        bool for_each(pugi::xml_node& n) override
        {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
                text += n.value();
            return true;
        }
    } collector;
    pugi::xml_node walkable = node;
    walkable.traverse(collector);
    return QString::fromUtf8(collector.text).trimmed();
}

} // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
    QString error;
    bool loaded = false;
};

XmlDocument::XmlDocument() : d(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::load(const QString& path)
{
    d->document.reset();
    d->loaded = false;
    QFile f(nativePath(path));
    if (!f.exists()) {
        d->error = QStringLiteral("XML file not found: ") + path;
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        d->error = QStringLiteral("XML file cannot be read: ") + path;
        return false;
    }
    const QByteArray bytes = toUtf8IfChinese(f.readAll());
    const pugi::xml_parse_result result = d->document.load_buffer(
        bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        d->error = QStringLiteral("XML file %1 is not well-formed: %2 at offset %3")
                       .arg(path, QString::fromUtf8(result.description()))
                       .arg(result.offset);
        return false;
    }
    d->error.clear();
    d->loaded = true;
    return true;
}

QString XmlDocument::errorText() const { return d->error; }

std::optional<QString> XmlDocument::firstNodeText(const QString& xpath) const
{
    if (!d->loaded)
        return std::nullopt;
    try {
        const pugi::xpath_node selected = d->document.select_node(xpath.toUtf8().constData());
        if (!selected)
            return std::nullopt;
        return nodeText(selected);
    } catch (const pugi::xpath_exception&) {
        return std::nullopt;
    }
}

} // namespace nv
