/*
 * Tests XmlDocument loading and XPath lookup. Files declaring GBK, gb2312 or UTF-8, or declaring
 * nothing, give the same text. firstNodeText gives the trimmed text of the first match, an empty
 * text for an empty element, and nullopt when nothing matches or the expression is invalid. A
 * failed load names the path in errorText and leaves every lookup empty.
 */
#include "platform/xml_document.h"
#include "temp_program_folder.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nv;
using nv::test::makeFile;

namespace {

// Encodes in GBK, so the test files really hold the bytes their declaration names.
QByteArray gbk(const QString& text)
{
    QStringEncoder e("GBK");
    return e.encode(text);
}

class XmlDocumentTest : public ::testing::Test {
protected:
    QString p(const char* name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
};

TEST_F(XmlDocumentTest, DeclaredEncodings)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QString body =
        QStringLiteral("<Paras><GradeDesc>二级</GradeDesc><Grade>2</Grade></Paras>");
    const Case cases[] = {
        {"GBK", gbk(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>") + body)},
        {"gb2312, single quotes",
         gbk(QStringLiteral("<?xml version='1.0' encoding='gb2312'?>\r\n") + body)},
        {"UTF-8", (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + body).toUtf8()},
        {"no declaration", body.toUtf8()},
    };
    for (const Case& c : cases) {
        // The file is written as RunGradix.xml and loaded as rungradix.XML with backslashes, so
        // the lookup ignores case and separator.
        makeFile(p("RunGradix.xml"), c.bytes);
        XmlDocument doc;
        ASSERT_TRUE(doc.load(test::backslashed(p("rungradix.XML"))))
            << c.name << doc.errorText().toStdString();
        // "二级" comes back only if the bytes were decoded in the declared encoding.
        EXPECT_EQ(doc.firstNodeText("//Paras/GradeDesc"), QStringLiteral("二级")) << c.name;
        EXPECT_EQ(doc.firstNodeText("//Paras/Grade"), QStringLiteral("2")) << c.name;
    }
}

TEST_F(XmlDocumentTest, NodeSelection)
{
    makeFile(p("config.xml"),
             "<ws><Services> http://a/x.wsdl </Services><Services>second</Services>"
             "<LoadTime><![CDATA[30]]></LoadTime><Deep>a<b>b</b>c</Deep><e/></ws>");
    XmlDocument doc;
    ASSERT_TRUE(doc.load(p("config.xml")));
    struct Case {
        const char* xpath;
        std::optional<QString> expected;
    };
    // The CDATA section gives its content. Mixed content gives the text of all descendants, "a" +
    // "b" + "c".
    const Case cases[] = {
        {"ws/Services", QStringLiteral("http://a/x.wsdl")}, // first of two, ends trimmed
        {"ws/LoadTime", QStringLiteral("30")},
        {"ws/Deep", QStringLiteral("abc")},
        {"ws/e", QString()},
        {"ws/Missing", std::nullopt},
        {"//Paras/Grade", std::nullopt},
        {"ws/[", std::nullopt}, // not an XPath expression
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.firstNodeText(c.xpath), c.expected) << c.xpath;
}

TEST_F(XmlDocumentTest, FailedLoadsAreReported)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // nullopt: no file
    };
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"not well-formed", QByteArray("<Paras><Grade>2</Paras>")},
        {"empty file", QByteArray("")},
        {"plain text", QByteArray("Grade=2")},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, so "missing file" really has none.
        QFile::remove(p("bad.xml"));
        if (c.bytes)
            makeFile(p("bad.xml"), *c.bytes);
        XmlDocument doc;
        EXPECT_FALSE(doc.load(p("bad.xml"))) << c.name;
        EXPECT_TRUE(doc.errorText().contains(p("bad.xml")))
            << c.name << ": " << doc.errorText().toStdString();
        // After a failed load, lookups give nullopt instead of failing.
        EXPECT_EQ(doc.firstNodeText("//Paras/Grade"), std::nullopt) << c.name;
    }
}

} // namespace
