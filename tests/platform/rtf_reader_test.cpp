/*
 * Checks the RTF reader. setRichOrPlainText fills a QTextDocument, reading a text that begins with
 * "{\rtf" as RTF and showing any other text as plain text. insertRtf adds one RTF piece at a
 * cursor. Each test reads small documents or fixture files, then compares the shown text with the
 * character, paragraph and picture formats found in the document. The helpers turn a document back
 * into text with newlines between paragraphs, read the format at a probe text, and collect each
 * image with its resource and shown size. Malformed, deeply nested and oversized input must be
 * read as far as it goes.
 */
#include "platform/rich_text/rtf_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

using namespace nv;

namespace {

// The document's text as shown: paragraphs on lines of their own, \line breaks as U+2028.
QString shownText(const QTextDocument& doc)
{
    // toRawText keeps Qt's separators: U+2029 between blocks becomes '\n', while U+2028 from \line
    // is left as it is, so a line break can be told from a paragraph.
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString read(const QString& rtf)
{
    QTextDocument doc;
    setRichOrPlainText(doc, rtf);
    return shownText(doc);
}

// The format of the first character of the first place the probe text is shown.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& probe)
{
    const QTextCursor found = doc.find(probe);
    EXPECT_FALSE(found.isNull()) << "text not shown: " << probe.toStdString();
    // QTextCursor needs a non-const document, but the cursor here only reads.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // QTextCursor::charFormat reports the format of the character before the cursor. The position
    // is therefore set one past the start of the match, to read the probe's own first character.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// A default Look is text with nothing of its own, and expectLook checks it strictly: no brushes,
// no size and no family.
struct Look {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color{};      // invalid: the automatic colour
    double points = 0;   // 0: no size of its own
    QString family{};    // empty: no font of its own
    QColor background{}; // invalid: none
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
};

void expectLook(const QTextDocument& doc, const QString& probe, const Look& look)
{
    SCOPED_TRACE(probe.toStdString());
    const QTextCharFormat f = formatOf(doc, probe);
    EXPECT_EQ(f.fontWeight() == QFont::Bold, look.bold);
    EXPECT_EQ(f.fontItalic(), look.italic);
    EXPECT_EQ(f.fontUnderline(), look.underline);
    // An invalid colour expects no foreground brush at all rather than black, so text in the
    // automatic colour can be told from explicitly coloured text.
    if (look.color.isValid())
        EXPECT_EQ(f.foreground().color(), look.color);
    else
        EXPECT_EQ(f.foreground().style(), Qt::NoBrush);
    if (look.background.isValid())
        EXPECT_EQ(f.background().color(), look.background);
    else
        EXPECT_EQ(f.background().style(), Qt::NoBrush);
    // fontPointSize is 0 when the format sets no size, matching the default of points.
    EXPECT_EQ(f.fontPointSize(), look.points);
    EXPECT_EQ(f.fontFamilies().toStringList(),
              look.family.isEmpty() ? QStringList() : QStringList{look.family});
    EXPECT_EQ(f.verticalAlignment(), look.vertical);
}

const QColor red(255, 0, 0);
const QColor green(0, 128, 0);
const QColor blue(0, 0, 255);
// The table starts with an empty entry for the automatic colour, so \cf1 is red, \cf2 is green and
// \cf0 returns to the automatic colour.
const QString colours =
    QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}");
// The second font's name is written as code-page bytes under \fcharset134, so reading it needs the
// font's charset rather than the document's.
const QString fonts = QStringLiteral("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                                     "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"); // 宋体

TEST(RtfReaderTest, SmallDocuments)
{
    struct Case {
        const char* name;
        QString rtf;
        QString text;
        QString probe = {};
        Look look = {};
    };
    const Case cases[] = {
        {"plain run", "{\\rtf1\\ansi hello world}", "hello world", "hello"},
        {"bold group", "{\\rtf1 a {\\b bold} c}", "a bold c", "bold", {.bold = true}},
        {"bold ends with its group", "{\\rtf1 a {\\b bold} after}", "a bold after", "after"},
        {"bold switched off", "{\\rtf1 \\b on\\b0 off}", "onoff", "off"},
        {"italic",
         "{\\rtf1 \\i slanted\\i0  upright}",
         "slanted upright",
         "slanted",
         {.italic = true}},
        {"double underline",
         "{\\rtf1 \\uldb double\\ulnone  none}",
         "double none",
         "double",
         {.underline = true}},
        {"underline off", "{\\rtf1 \\ul u\\ulnone  none}", "u none", "none"},
        {"underline colour is not underline", "{\\rtf1 \\ulc1 x}", "x", "x"},
        {"text colour", "{\\rtf1" + colours + "\\cf2 green}", "green", "green", {.color = green}},
        {"colour table without the automatic entry",
         "{\\rtf1{\\colortbl\\red0\\green128\\blue0;\\red255;}\\cf1 r}",
         "r",
         "r",
         {.color = red}},
        {"automatic colour", "{\\rtf1" + colours + "\\cf1 r\\cf0 auto}", "rauto", "auto"},
        {"highlight",
         "{\\rtf1" + colours + "\\highlight1 marked}",
         "marked",
         "marked",
         {.background = red}},
        {"size in half points", "{\\rtf1 \\fs32 big}", "big", "big", {.points = 16}},
        {"font from the table", "{\\rtf1" + fonts + "\\f0 x}", "x", "x", {.family = "Arial"}},
        {"font name in its charset", "{\\rtf1" + fonts + "\\f1 x}", "x", "x", {.family = "宋体"}},
        {"default font",
         "{\\rtf1\\deff0{\\fonttbl{\\f0 Courier New;}}x}",
         "x",
         "x",
         {.family = "Courier New"}},
        {"superscript",
         "{\\rtf1 x{\\super 2}}",
         "x2",
         "2",
         {.vertical = QTextCharFormat::AlignSuperScript}},
        {"unicode with fallback", "{\\rtf1 \\u20013?\\u25991?}", "中文"},
        {"negative unicode", "{\\rtf1 \\u-21504?}", "가"},
        {"two-byte fallback", "{\\rtf1\\uc2 \\u20013\\'d6\\'d0x}", "中x"},
        {"no fallback", "{\\rtf1\\uc0 \\u20013 x}", "中x"},
        {"fallback length ends with its group", "{\\rtf1{\\uc2 \\u20013??}\\u25991?x}", "中文x"},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUcs4(U"\U0001F600")},
        {"GBK code page", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}", "中文"},
        {"GBK font in a western document",
         "{\\rtf1\\ansi" + fonts + "\\f1 \\'d6\\'d0\\f0 \\'e9}",
         "中é",
         "中",
         {.family = "宋体"}},
        {"GBK trail byte as a plain character", "{\\rtf1\\ansicpg936 \\'81@}", "丂"},
        {"Word's double-byte font switch",
         "{\\rtf1\\ansi" + fonts + "\\f0\\hich\\af1\\dbch\\af1\\loch\\f1 \\'d6\\'d0}",
         "中",
         "中",
         {.family = "宋体"}},
        {"associated bold after dbch",
         "{\\rtf1 {\\dbch\\ab\\dbch \\u20013?}{\\loch x}}",
         "中x",
         "中",
         {.bold = true}},
        {"associated size after dbch",
         "{\\rtf1 \\fs20\\afs32{\\dbch \\u20013?}{\\loch x}}",
         "中x",
         "中",
         {.points = 16}},
        {"western default code page", "{\\rtf1\\ansi caf\\'e9}", "café"},
        {"unknown code page", "{\\rtf1\\ansicpg99999 \\'e9}", "é"},
        {"escaped characters", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"non-breaking space and hyphen", "{\\rtf1 a\\~b\\_c\\-d}", "a\u00A0b\u2011cd"},
        {"typographic characters", "{\\rtf1 \\ldblquote x\\rdblquote\\emdash}",
         "\u201Cx\u201D\u2014"},
        {"tab", "{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
        {"paragraphs, the last mark ending the document", "{\\rtf1 one\\par two\\par}", "one\ntwo"},
        {"empty paragraph", "{\\rtf1 one\\par\\par two}", "one\n\ntwo"},
        {"backslash at a line end is a paragraph", "{\\rtf1 one\\\ntwo}", "one\ntwo"},
        {"line breaks in the source are not text", "{\\rtf1 one\r\ntwo}", "onetwo"},
        {"line break", "{\\rtf1 a\\line b}", "a\u2028b"},
        {"hidden text", "{\\rtf1 a{\\v hidden}b}", "ab"},
        {"optional destinations", "{\\rtf1{\\*\\unknown secret}{\\*\\bkmkstart b}shown}", "shown"},
        {"document parts not shown",
         "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}{\\header h}{\\footnote f}shown}",
         "shown"},
        {"field result shows, instruction not",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"binary data with braces skipped", "{\\rtf1{\\*\\blob\\bin3 }}}}x}", "x"},
        {"text after the document", "{\\rtf1 in}out", "in"},
        {"Unicode version of a text that has both", "{\\rtf1{\\upr{ansi}{\\*\\ud{\\u20013?}}}x}",
         "中x"},
        {"the example of the header",
         "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs24 A\\b\\cf1 \\'d6\\'d0\\b0\\cf0\\par "
         "\\u25991?}",
         "A中\n文",
         "中",
         {.bold = true, .color = red, .points = 12, .family = "宋体"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        setRichOrPlainText(doc, c.rtf);
        EXPECT_EQ(shownText(doc), c.text);
        // Without a probe only the text is compared. A probe with a default Look still checks that
        // the run has no formatting of its own, as in "bold ends with its group".
        if (!c.probe.isEmpty())
            expectLook(doc, c.probe, c.look);
    }
}

TEST(RtfReaderTest, MalformedInputIsReadAsFarAsItGoes)
{
    struct Case {
        const char* name;
        QString rtf;
        QString text;
        bool prefix = false; // what follows the text is not defined
    };
    // A hundred thousand open braces. The cases expect text inside them to be read whether or not
    // the groups close.
    const QString deep = QString(100000, u'{');
    const Case cases[] = {
        {"group never closed", "{\\rtf1 abc{\\b def", "abcdef"},
        {"group closed too often", "{\\rtf1 abc}}def", "abc"},
        {"truncated byte", "{\\rtf1 ab\\'4", "ab"},
        {"byte with one hex digit", "{\\rtf1 ab\\'4x}", "abx"},
        {"backslash at the end", "{\\rtf1 abc\\", "abc"},
        {"lone lead byte", "{\\rtf1\\ansicpg936 a\\'d6}", "a", true},
        {"huge numbers",
         "{\\rtf1\\fs99999999999999999999 a\\u99999999999 b\\uc2147483647 c\\cf2147483647 d"
         "\\f-99999999999 e\\highlight99999 f}",
         "acdef"},
        {"unicode at the end", "{\\rtf1 \\u20013", "中"},
        {"binary longer than the text", "{\\rtf1 a\\bin999999999 bc}", "a"},
        {"negative binary length", "{\\rtf1 a\\bin-5 bc}", "abc"},
        {"very long control word", "{\\rtf1 \\" + QString(1000, u'a') + " x}", "x"},
        {"deep nesting, never closed", "{\\rtf1 " + deep + "deep", "deep"},
        {"deep nesting, closed", "{\\rtf1 " + deep + "deep" + QString(100000, u'}') + "}", "deep"},
        {"deep skipped destination", "{\\rtf1{\\*\\x" + deep + "}}shown" + QString(100000, u'}'),
         ""},
        {"colour table without entries", "{\\rtf1{\\colortbl}\\cf3 x}", "x"},
        {"font table entry without a name", "{\\rtf1{\\fonttbl{\\f0}}\\f0 x}", "x"},
        {"just the start", "{\\rtf", ""},
        {"picture data truncated", "{\\rtf1 x{\\pict\\pngblip 89504e4", "x"},
        {"picture data not hex", "{\\rtf1{\\pict\\pngblip zzzz}ok}", "ok"},
        {"picture data not a picture", "{\\rtf1{\\pict\\jpegblip 0011}ok}", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = read(c.rtf);
        // For these cases only the start of the text is defined.
        if (c.prefix)
            EXPECT_TRUE(text.startsWith(c.text)) << text.toStdString();
        else
            EXPECT_EQ(text, c.text);
    }
}

TEST(RtfReaderTest, TextNotRtfShowsAsPlainText)
{
    // Only a text beginning exactly with "{\rtf" is read as RTF. A leading space, an upper-case
    // control word or RTF-like text inside other text all show unchanged, and an empty text stays
    // empty.
    for (const QString& text :
         {QStringLiteral("考生答案为：{\\b A}"), QStringLiteral(" {\\rtf1 leading space"),
          QStringLiteral("{\\RTF1 x}"), QString()}) {
        EXPECT_EQ(read(text), text);
    }
    QTextDocument doc;
    setRichOrPlainText(doc, QStringLiteral("{\\rtf1 first}"));
    // A second call replaces the document's content rather than appending to it.
    setRichOrPlainText(doc, QStringLiteral("{\\rtf1 second}"));
    EXPECT_EQ(shownText(doc), QStringLiteral("second"));
    EXPECT_TRUE(isRtf(QStringLiteral("{\\rtf1}")));
    EXPECT_FALSE(isRtf(QStringLiteral("rtf")));
}

TEST(RtfReaderTest, ParagraphFormats)
{
    QTextDocument doc;
    // \pard returns to default paragraph properties, so "two" is left-aligned although "one" was
    // centred. The expected measures are twips divided by 15: \li300 gives 20, \fi-150 gives -10
    // and \sb600 gives 40.
    setRichOrPlainText(
        doc,
        QStringLiteral("{\\rtf1\\qc one\\par\\pard two\\par\\qr\\li300\\fi-150\\sb600 three\\par"
                       "{\\pard\\qj four\\par}five}"));
    // Five blocks from four \par, because the text after the last one, "five", forms its own
    // block.
    ASSERT_EQ(doc.blockCount(), 5);
    const QTextBlockFormat one = doc.findBlockByNumber(0).blockFormat();
    const QTextBlockFormat two = doc.findBlockByNumber(1).blockFormat();
    const QTextBlockFormat three = doc.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(one.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(two.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(three.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(three.leftMargin(), 20);
    EXPECT_EQ(three.textIndent(), -10);
    EXPECT_EQ(three.topMargin(), 40);
    EXPECT_EQ(doc.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    // The group held the paragraph properties of "four"; "five" has those from before it.
    EXPECT_EQ(doc.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// ---------------------------------------------------------------- pictures

QString pictureHex(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    // The encoded file is carried as hex text, the form \pict data takes in the cases.
    return QString::fromLatin1(bytes.toHex());
}

QImage twoColourImage(int width, int height)
{
    // The left half is red and the right half blue, so the pixel checks at the first and last
    // corners each find one colour.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

struct ShownPicture {
    QImage image; // the document's resource
    QSizeF size;  // the size it is shown at, in pixels
};

QList<ShownPicture> pictures(const QTextDocument& doc)
{
    QList<ShownPicture> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Text fragments give an invalid image format and are skipped. Each image fragment
            // names its resource by URL, and the image is looked up in the document.
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            if (!f.isValid())
                continue;
            found.append(
                {doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>(),
                 QSizeF(f.width(), f.height())});
        }
    }
    return found;
}

TEST(RtfReaderTest, Pictures)
{
    const QString png = pictureHex(twoColourImage(10, 6), "PNG");
    const QString jpeg = pictureHex(twoColourImage(8, 4), "JPEG");
    struct Case {
        const char* name;
        QString rtf;
        QList<QSize> natural; // of each picture shown
        QList<QSizeF> shown;
    };
    // The PNG is 10×6 and the JPEG 8×4. The goals 300 and 150 are twips, shown as 20 by 10.
    // \picscalex200 and \picscaley50 turn 8×4 into 16×2. \bin takes a byte count, half the hex
    // length. A metafile gives no picture, and the \nonshppict copy is skipped, so only the PNG
    // appears.
    const Case cases[] = {
        {"PNG at its goal size",
         "{\\rtf1 a{\\pict\\pngblip\\picw10\\pich6\\picwgoal300\\pichgoal150 " + png + "}b}",
         {{10, 6}},
         {{20, 10}}},
        {"JPEG at its own size, scaled",
         "{\\rtf1{\\pict\\jpegblip\\picscalex200\\picscaley50 " + jpeg + "}}",
         {{8, 4}},
         {{16, 2}}},
        {"hex split over lines",
         "{\\rtf1{\\pict\\pngblip\n" + png.left(20) + "\r\n" + png.mid(20) + "}}",
         {{10, 6}},
         {{10, 6}}},
        {"binary data",
         "{\\rtf1{\\pict\\pngblip\\bin" + QString::number(png.size() / 2) + " "
             + QString::fromLatin1(QByteArray::fromHex(png.toLatin1())) + "}}",
         {{10, 6}},
         {{10, 6}}},
        {"metafile skipped", "{\\rtf1{\\pict\\wmetafile8 " + png + "}}", {}, {}},
        {"copy for old readers skipped",
         "{\\rtf1{\\*\\shppict{\\pict{\\*\\picprop x}\\pngblip " + png
             + "}}{\\nonshppict{\\pict\\pngblip " + jpeg + "}}}",
         {{10, 6}},
         {{10, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        setRichOrPlainText(doc, c.rtf);
        const QList<ShownPicture> shown = pictures(doc);
        // ASSERT stops the case before the lists below are indexed with different lengths.
        ASSERT_EQ(shown.size(), c.natural.size());
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].image.size(), c.natural[i]);
            EXPECT_EQ(shown[i].size, c.shown[i]);
        }
    }
    QTextDocument doc;
    setRichOrPlainText(doc, cases[0].rtf);
    // The picture stands in the text as U+FFFC, the object replacement character.
    EXPECT_EQ(shownText(doc), QStringLiteral("a\uFFFCb"));
    // value(0) yields an empty image when there is none, so the pixel checks fail rather than read
    // past the list.
    const QImage image = pictures(doc).value(0).image;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::blue));
}

// The choice list is composed of a label and an RTF piece per choice, all in one document.
TEST(RtfReaderTest, PiecesComposeOneDocument)
{
    const QString png = pictureHex(twoColourImage(4, 4), "PNG");
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("A、"));
    // The piece's closing \par ends the paragraph that holds the label "A、", and that paragraph
    // takes the piece's centring.
    insertRtf(cursor, "{\\rtf1" + colours + "\\qc\\cf1 \\u30002?\\par}");
    cursor.insertBlock(
        QTextBlockFormat()); // the RTF's paragraph properties stay with its paragraphs
    cursor.insertText(QStringLiteral("B、"));
    insertRtf(cursor, "{\\rtf1\\ansicpg936{\\pict\\pngblip " + png + "}\\b \\'d2\\'d2}");
    cursor.insertText(QStringLiteral(" end"));
    // The picture and bold text follow label B in the same paragraph, and the plain text around
    // the pieces takes no format from them.
    EXPECT_EQ(shownText(doc), QStringLiteral("A、甲\nB、\uFFFC乙 end"));
    expectLook(doc, QStringLiteral("A"), {});
    expectLook(doc, QStringLiteral("甲"), {.color = red});
    expectLook(doc, QStringLiteral("乙"), {.bold = true});
    expectLook(doc, QStringLiteral(" end"), {});
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // The last block keeps the default alignment because insertBlock was given a fresh format.
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment(), QTextBlockFormat().alignment());
    ASSERT_EQ(pictures(doc).size(), 1);
    EXPECT_EQ(pictures(doc)[0].image.size(), QSize(4, 4));
}

// ---------------------------------------------------------------- word processor output

QString fixture(const char* name)
{
    // Fixtures are read from the source tree named by NVSCORE_SOURCE_DIR and decoded as UTF-8.
    QFile f(QStringLiteral(NVSCORE_SOURCE_DIR "/tests/fixtures/rtf/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

TEST(RtfReaderTest, WordProcessorFormats)
{
    QTextDocument doc;
    setRichOrPlainText(doc, fixture("formats.rtf"));
    EXPECT_EQ(shownText(doc),
              QStringLiteral("第一题 选择题\n"
                             "下列说法中，粗体正确的是斜体Italic和红色文字。\n"
                             "蓝色大字 Blue\t下划线 plain ASCII"));
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Only the Latin runs are expected to carry this family; the Chinese runs have no family of
    // their own.
    const QString serif = QStringLiteral("Liberation Serif");
    expectLook(doc, QStringLiteral("下列"), {.points = 12});
    expectLook(doc, QStringLiteral("粗体正确"), {.bold = true, .points = 12});
    expectLook(doc, QStringLiteral("斜体"), {.italic = true, .points = 12});
    expectLook(doc, QStringLiteral("Italic"), {.italic = true, .points = 12, .family = serif});
    expectLook(doc, QStringLiteral("红色文字"), {.color = red, .points = 12});
    expectLook(doc, QStringLiteral("蓝色大字"), {.color = blue, .points = 16});
    expectLook(doc, QStringLiteral("Blue"), {.color = blue, .points = 16, .family = serif});
    expectLook(doc, QStringLiteral("下划线"), {.underline = true, .points = 12});
    expectLook(doc, QStringLiteral("plain"), {.points = 12, .family = serif});
}

TEST(RtfReaderTest, WordProcessorPicture)
{
    QTextDocument doc;
    setRichOrPlainText(doc, fixture("picture.rtf"));
    EXPECT_EQ(shownText(doc), QStringLiteral("图片如下：\uFFFC绿色结束"));
    expectLook(doc, QStringLiteral("绿色结束"),
               {.color = green, .points = 12, .family = "WenQuanYi Micro Hei"});
    const QList<ShownPicture> shown = pictures(doc);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].image.size(), QSize(32, 16));
    // At 96 pixels per inch, half an inch is 48 and a quarter inch 24, while the image itself is
    // 32 by 16.
    EXPECT_EQ(shown[0].size, QSizeF(48, 24)); // 0.5 in by 0.25 in
    EXPECT_EQ(shown[0].image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shown[0].image.pixelColor(31, 15), QColor(Qt::blue));
}

TEST(RtfReaderTest, WordProcessorBoldFromWebPage)
{
    QTextDocument doc;
    setRichOrPlainText(doc, fixture("bold_gb2312.rtf"));
    EXPECT_EQ(shownText(doc), QStringLiteral("中文 粗体"));
    // Only the second word is bold; the first stays at normal weight.
    EXPECT_EQ(formatOf(doc, QStringLiteral("中文")).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatOf(doc, QStringLiteral("粗体")).fontWeight(), QFont::Bold);
}

} // namespace
