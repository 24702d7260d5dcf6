// An XML document loaded from a file (pugixml). A file whose declaration names GBK or GB2312 is
// decoded to UTF-8 before parsing. load() reports failure instead of throwing.
#pragma once
#include <QString>
#include <memory>
#include <optional>

namespace nv {

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // False when the file is missing, unreadable or not well-formed; errorText() says why.
    bool load(const QString& path);
    QString errorText() const;
    // Text of the first node the XPath expression selects, relative to the document; nullopt
    // when none does or the expression is invalid.
    std::optional<QString> firstNodeText(const QString& xpath) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace nv
