// Code-page texts through iconv, read and written as the program's Qt converters read and write
// them (QStringDecoder / QStringEncoder are the peer).
#include "platform/core/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace nv::core;

namespace {

// The default CodePage is GBK. For each text, including the empty one, encoding must match Qt's
// GBK encoder, decoding must match Qt's decoder, and decoding must give the original text back.
TEST(CoreCodePage, GbkReadsAndWritesAsQtDoes)
{
    const CodePage gbk;
    ASSERT_EQ(gbk.name(), "GBK");
    for (const std::u16string text :
         {u"考生文件夹\\答案.doc", u"C:\\KS\\a.txt", u"全角：ＡＢＣ，标点。", u"€ 及 ‰", u""}) {
        const QString qtText = QString::fromStdU16String(text);
        QStringEncoder encoder("GBK");
        const QByteArray qtBytes = encoder.encode(qtText);
        const std::string bytes = gbk.encode(text);
        EXPECT_EQ(QByteArray::fromStdString(bytes), qtBytes) << qtText.toStdString();
        QStringDecoder decoder("GBK");
        EXPECT_EQ(gbk.decode(bytes), QString(decoder.decode(qtBytes)).toStdU16String())
            << qtText.toStdString();
        EXPECT_EQ(gbk.decode(bytes), text);
    }
}

// The literal is split after \xFF because "\xFFb" would be read as a single hex escape. Each bad
// byte gives one U+FFFD: in "\x81\x30z" only the lead byte is replaced and the 0 is kept.
TEST(CoreCodePage, UndecodableBytesAreOneReplacementEach)
{
    const CodePage gbk;
    EXPECT_EQ(gbk.decode("a\xFF"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(gbk.decode("\x81\x30z"), u"\uFFFD0z"); // a lead byte without its trail byte
    EXPECT_EQ(gbk.decode("ok\xBF"), u"ok\uFFFD");    // cut short at the end
}

// Characters GBK lacks must encode exactly as Qt encodes them. The emoji is one code point made of
// two UTF-16 units, yet it gives a single '?' between the GBK bytes of 考 and 生.
TEST(CoreCodePage, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    const CodePage gbk;
    const std::u16string texts[] = {u"한국", u"\U0001F600!", {char16_t(0xD800), u'x'}};
    for (const std::u16string& text : texts) {
        QStringEncoder encoder("GBK");
        EXPECT_EQ(QByteArray::fromStdString(gbk.encode(text)),
                  encoder.encode(QString::fromStdU16String(text)));
    }
    EXPECT_EQ(gbk.encode(u"考\U0001F600生"), "\xBF\xBC?\xC9\xFA");
}

// A name that is not known, or an empty name, falls back to GBK instead of failing.
TEST(CoreCodePage, OtherCodePagesByNameAndUnknownNamesAsGbk)
{
    const CodePage big5("BIG5");
    EXPECT_EQ(big5.name(), "BIG5");
    QStringEncoder encoder("Big5");
    EXPECT_EQ(QByteArray::fromStdString(big5.encode(u"考生")), encoder.encode(u"考生"));
    EXPECT_EQ(CodePage("no such code page").name(), "GBK");
    EXPECT_EQ(CodePage("").name(), "GBK");
}

} // namespace
