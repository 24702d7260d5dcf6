/*
 * Reads a WSDL 1.1 document into a SoapService: the endpoint of the first SOAP 1.1 port and, for
 * each operation of that port's binding, its style, body use, SOAPAction, body namespace and
 * ordered parameters. ParseWsdl follows the chain from port to binding, portType and message.
 * collectSchemas indexes the types section once, so readDocumentParts can find a document
 * operation's wrapper element and its complex type. Any broken link in that chain throws SoapError
 * through refuse, with the source named.
 */
#include "online/soap_wsdl.h"

#include "online/soap_error.h"
#include "online/xml_tree.h"

namespace nv {

namespace {

const QString Wsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString WsdlSoap = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString Xsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");

using QName = std::pair<QString, QString>;

// The schemas of the types section: top-level elements and complex types by qualified name.
struct Schemas {
    // node points into the tree given to collectSchemas, so a Schemas value is usable only while
    // that tree lives. ParseWsdl keeps both in one scope.
    struct Entry {
        const XmlElement* node;
        QString schemaNamespace;
        bool qualified; // elementFormDefault="qualified"
    };
    QHash<QName, Entry> elements;
    QHash<QName, Entry> complexTypes;
};

// Only the direct xsd children of each xsd:schema inside wsdl:types are indexed. A later
// definition with the same namespace and name replaces an earlier one.
Schemas collectSchemas(const XmlElement& definitions)
{
    Schemas s;
    for (const XmlElement* types : definitions.all(Wsdl, QStringLiteral("types")))
        for (const XmlElement* schema : types->all(Xsd, QStringLiteral("schema"))) {
            const QString ns = schema->attribute(QStringLiteral("targetNamespace"));
            const bool qualified = schema->attribute(QStringLiteral("elementFormDefault"))
                == QLatin1String("qualified");
            for (const XmlElement& child : schema->children) {
                const QName name{ns, child.attribute(QStringLiteral("name"))};
                if (child.ns != Xsd)
                    continue;
                if (child.name == QLatin1String("element"))
                    s.elements.insert(name, {&child, ns, qualified});
                else if (child.name == QLatin1String("complexType"))
                    s.complexTypes.insert(name, {&child, ns, qualified});
            }
        }
    return s;
}

// The elements of a complex type's sequence (or all), in order.
QList<SoapParameter> sequenceOf(const XmlElement& complexType)
{
    QList<SoapParameter> out;
    // Only xsd:sequence and xsd:all groups directly under the complex type are read, each with its
    // direct xsd:element children in order. Each type QName resolves in the prefix scope of the
    // element that declares it.
    for (const XmlElement& group : complexType.children) {
        if (group.ns != Xsd
            || (group.name != QLatin1String("sequence") && group.name != QLatin1String("all")))
            continue;
        for (const XmlElement* e : group.all(Xsd, QStringLiteral("element"))) {
            const auto [typeNs, typeName] = e->resolve(e->attribute(QStringLiteral("type")));
            out << SoapParameter{e->attribute(QStringLiteral("name")), typeNs, typeName};
        }
    }
    return out;
}

[[noreturn]] void refuse(const QString& source, const QString& what)
{
    throw SoapError(QStringLiteral("服务描述 %1 %2").arg(source, what));
}

// Document style: the parameters are the children of the element the message's one part names.
void readDocumentParts(SoapOperation& op, const XmlElement& message, const Schemas& schemas,
                       const QString& source)
{
    // Wrapped document style needs exactly one part with an element attribute. A type part, or
    // several parts, are refused.
    const QList<const XmlElement*> parts = message.all(Wsdl, QStringLiteral("part"));
    if (parts.size() != 1 || parts.first()->attribute(QStringLiteral("element")).isEmpty())
        refuse(
            source,
            QStringLiteral("的操作 %1 不是包装的 document 形式 (一个 element 部分)").arg(op.name));
    const QName elementName =
        parts.first()->resolve(parts.first()->attribute(QStringLiteral("element")));
    const auto element = schemas.elements.constFind(elementName);
    if (element == schemas.elements.constEnd())
        refuse(source, QStringLiteral("中没有元素 %1").arg(elementName.second));
    // qualifiedParameters copies the schema's elementFormDefault. BuildSoapRequest later uses it
    // to decide whether the parameter elements carry bodyNamespace.
    op.wrapperElement = elementName.second;
    op.bodyNamespace = element->schemaNamespace;
    op.qualifiedParameters = element->qualified;
    // An anonymous complexType inside the element takes precedence. Only without one is the
    // element's type attribute resolved and looked up among the named complex types.
    if (const XmlElement* inlineType = element->node->first(Xsd, QStringLiteral("complexType"))) {
        op.parameters = sequenceOf(*inlineType);
        return;
    }
    const QName typeName = element->node->resolve(element->node->attribute(QStringLiteral("type")));
    const auto type = schemas.complexTypes.constFind(typeName);
    if (type == schemas.complexTypes.constEnd())
        refuse(source, QStringLiteral("中没有类型 %1").arg(typeName.second));
    op.parameters = sequenceOf(*type->node);
}

} // namespace

SoapService ParseWsdl(const QByteArray& document, const QString& source)
{
    QString problem;
    const std::optional<XmlElement> root = ReadXmlTree(document, problem);
    if (!root)
        refuse(source, QStringLiteral("不是 XML: ") + problem);
    if (root->ns != Wsdl || root->name != QLatin1String("definitions"))
        refuse(source, QStringLiteral("不是 WSDL 1.1 文档 (根元素 %1)").arg(root->name));

    SoapService service;
    service.targetNamespace = root->attribute(QStringLiteral("targetNamespace"));
    const Schemas schemas = collectSchemas(*root);

    // The first port with a SOAP 1.1 address, and its binding.
    QName bindingName;
    // Ports are searched in document order across services, and ports whose address is not in the
    // wsdl/soap namespace are passed over. The inner break stops at the first matching port; the
    // outer loop stops only once its location is non-empty.
    for (const XmlElement* s : root->all(Wsdl, QStringLiteral("service"))) {
        for (const XmlElement* port : s->all(Wsdl, QStringLiteral("port"))) {
            if (const XmlElement* address = port->first(WsdlSoap, QStringLiteral("address"))) {
                service.endpoint = address->attribute(QStringLiteral("location"));
                bindingName = port->resolve(port->attribute(QStringLiteral("binding")));
                break;
            }
        }
        if (!service.endpoint.isEmpty())
            break;
    }
    if (service.endpoint.isEmpty())
        refuse(source, QStringLiteral("中没有 SOAP 1.1 地址 (soap:address)"));

    const XmlElement* binding = nullptr;
    // Bindings, port types and messages are matched by local name, ignoring the QName's namespace.
    // Because these loops do not break, the last one with that name wins.
    for (const XmlElement* b : root->all(Wsdl, QStringLiteral("binding")))
        if (b->attribute(QStringLiteral("name")) == bindingName.second)
            binding = b;
    if (!binding)
        refuse(source, QStringLiteral("中没有绑定 %1").arg(bindingName.second));
    const XmlElement* soapBinding = binding->first(WsdlSoap, QStringLiteral("binding"));
    // The binding's style is the default for every operation. It is rpc only when soap:binding
    // says rpc, and document otherwise, including when soap:binding is absent.
    const bool rpcBinding =
        soapBinding && soapBinding->attribute(QStringLiteral("style")) == QLatin1String("rpc");

    const QName portTypeName = binding->resolve(binding->attribute(QStringLiteral("type")));
    const XmlElement* portType = nullptr;
    for (const XmlElement* p : root->all(Wsdl, QStringLiteral("portType")))
        if (p->attribute(QStringLiteral("name")) == portTypeName.second)
            portType = p;
    if (!portType)
        refuse(source, QStringLiteral("中没有端口类型 %1").arg(portTypeName.second));

    for (const XmlElement* bop : binding->all(Wsdl, QStringLiteral("operation"))) {
        SoapOperation op;
        op.name = bop->attribute(QStringLiteral("name"));
        op.rpc = rpcBinding;
        if (const XmlElement* soapOp = bop->first(WsdlSoap, QStringLiteral("operation"))) {
            op.soapAction = soapOp->attribute(QStringLiteral("soapAction"));
            const QString style = soapOp->attribute(QStringLiteral("style"));
            if (!style.isEmpty())
                op.rpc = style == QLatin1String("rpc");
        }
        const XmlElement* body = nullptr;
        if (const XmlElement* input = bop->first(Wsdl, QStringLiteral("input")))
            body = input->first(WsdlSoap, QStringLiteral("body"));
        // Without an input soap:body the operation stays literal with no body namespace. For rpc,
        // that namespace falls back to the target namespace below.
        if (body) {
            op.encoded = body->attribute(QStringLiteral("use")) == QLatin1String("encoded");
            op.bodyNamespace = body->attribute(QStringLiteral("namespace"));
        }

        const XmlElement* input = nullptr;
        // If no port type operation has this name, or it has no input, the whole WSDL is refused
        // rather than this operation skipped.
        for (const XmlElement* pop : portType->all(Wsdl, QStringLiteral("operation")))
            if (pop->attribute(QStringLiteral("name")) == op.name)
                input = pop->first(Wsdl, QStringLiteral("input"));
        if (!input)
            refuse(source, QStringLiteral("中的操作 %1 没有输入消息").arg(op.name));
        const QName messageName = input->resolve(input->attribute(QStringLiteral("message")));
        const XmlElement* message = nullptr;
        for (const XmlElement* m : root->all(Wsdl, QStringLiteral("message")))
            if (m->attribute(QStringLiteral("name")) == messageName.second)
                message = m;
        if (!message)
            refuse(source, QStringLiteral("中没有消息 %1").arg(messageName.second));

        if (op.rpc) {
            if (op.bodyNamespace.isEmpty())
                op.bodyNamespace = service.targetNamespace;
            // In rpc style each message part becomes one parameter, in part order, typed by its
            // type attribute.
            for (const XmlElement* part : message->all(Wsdl, QStringLiteral("part"))) {
                const auto [typeNs, typeName] =
                    part->resolve(part->attribute(QStringLiteral("type")));
                op.parameters << SoapParameter{part->attribute(QStringLiteral("name")), typeNs,
                                               typeName};
            }
        } else {
            readDocumentParts(op, *message, schemas, source);
        }
        // Operations are keyed by name, so a later binding operation with the same name replaces
        // an earlier one.
        service.operations.insert(op.name, op);
    }
    return service;
}

} // namespace nv
