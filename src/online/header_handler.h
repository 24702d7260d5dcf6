// The SOAP header every score upload carries: WsHeader in the service's namespace with the
// scrambled card number (Key), the scrambled password (Password) and the time stamp the scrambling
// key was formed from (Time). Written as one piece of raw XML, exactly
//   <WsHeader  xmlns="NS"><Key>k</Key><Password>p</Password><Time>t</Time></WsHeader>
// (two blanks after the name; an empty property leaves its element out). Values are XML-escaped,
// so a "<" or "&" in them can neither break the envelope nor add elements to it.
#pragma once
#include <QString>

namespace nv {

struct XmlElement;

// Where a header handler writes: raw XML into the envelope's soap:Header.
class SoapSerializer {
public:
    virtual ~SoapSerializer() = default;
    virtual void writeXml(const QString& raw) = 0;
    // The target namespace of the service being called (from its WSDL).
    virtual QString serviceNamespace() const = 0;
};

// What the SOAP client asks of the object that handles its headers.
class IHeaderHandler {
public:
    virtual ~IHeaderHandler() = default;
    // A header element of a reply; true when handled.
    virtual bool ReadHeader(const XmlElement& header) = 0;
    virtual bool WillWriteHeaders() = 0;
    virtual void WriteHeaders(SoapSerializer& serializer) = 0;
};

class HeaderHandler : public IHeaderHandler {
public:
    QString key() const { return key_; }
    void setKey(const QString& value) { key_ = value; }
    QString password() const { return password_; }
    void setPassword(const QString& value) { password_ = value; }
    QString Ldate() const { return ldate_; }
    void setLdate(const QString& value) { ldate_ = value; }

    // Reply headers are ignored.
    bool ReadHeader(const XmlElement&) override { return false; }
    bool WillWriteHeaders() override { return true; }
    void WriteHeaders(SoapSerializer& serializer) override;

    // The header text for a service namespace.
    QString headerXml(const QString& serviceNamespace) const;

private:
    QString key_, password_, ldate_;
};

} // namespace nv
