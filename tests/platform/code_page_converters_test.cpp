// GBK texts converted through iconv where it takes them and through Qt's converter otherwise give
// exactly what Qt's converter alone gives: every character, every byte pair and mixed texts.
#include "platform/text_file.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace nv;

namespace {

QByteArray qtEncoded(QStringView text)
{
    return QStringEncoder("GBK", QStringEncoder::Flag::Stateless).encode(text);
}

QString qtDecoded(QByteArrayView bytes)
{
    return QStringDecoder("GBK", QStringDecoder::Flag::Stateless).decode(bytes);
}

TEST(GbkConverters, EveryCharacterEncodesAsQtEncodesIt)
{
    CodePageConverters gbk("GBK");
    int differing = 0;
    for (char32_t c = 1; c < 0x30000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        if (gbk.encode(text) != qtEncoded(text) && ++differing <= 5)
            ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(differing, 0);
}

TEST(GbkConverters, EveryByteAndBytePairDecodesAsQtDecodesIt)
{
    CodePageConverters gbk("GBK");
    int differing = 0;
    for (int first = 1; first < 0x100; ++first) {
        for (int second = -1; second < 0x100; ++second) {
            QByteArray bytes(1, char(first));
            if (second >= 0)
                bytes += char(second);
            if (gbk.decode(bytes) != qtDecoded(bytes) && ++differing <= 5)
                ADD_FAILURE() << bytes.toHex().constData();
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(GbkConverters, MixedTextsConvertAsQtConvertsThem)
{
    CodePageConverters gbk("gbk");
    const QString texts[] = {
        QString(),
        QStringLiteral("plain ASCII, CR LF\r\n"),
        QStringLiteral("考生 答案.TXT 第 1 题"),
        QStringLiteral("考生\u00ad软连字符"),          // a character GBK lacks, dropped
        QStringLiteral("分数 😀 €"),                    // beyond the 16-bit range; the euro sign
        QString(QChar(0xD800)) + QStringLiteral("孤"), // a lone surrogate
    };
    for (const QString& text : texts) {
        EXPECT_EQ(gbk.encode(text), qtEncoded(text)) << text.toStdString();
        const QByteArray bytes = qtEncoded(text);
        EXPECT_EQ(gbk.decode(bytes), qtDecoded(bytes)) << text.toStdString();
    }
    const QByteArray broken[] = {
        QByteArray("\xd6\xd0\x80", 3),                           // a lone 0x80
        QByteArray("\xd6\xd0\xff", 3), QByteArray("abc\xd6", 4), // cut short inside a character
        QByteArray("\xd6\x20\xd0", 3), // a lead byte without its second byte
    };
    for (const QByteArray& bytes : broken)
        EXPECT_EQ(gbk.decode(bytes), qtDecoded(bytes)) << bytes.toHex().constData();
}

} // namespace
