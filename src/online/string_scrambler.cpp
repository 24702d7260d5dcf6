/*
 * Implements the score service's scrambling. A SHA-256 counter key stream is made from the key,
 * then either XORed into a text's UTF-8 bytes and written as hex, or used to shift each decimal
 * digit. Both directions share the same key stream, so unscrambling undoes scrambling only with
 * the same key.
 */
#include "online/string_scrambler.h"

#include "platform/run_error.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace nv {

namespace {

QByteArray keyStream(const QString& key, qsizetype length)
{
    const QByteArray seed = key.toUtf8();
    QByteArray stream;
    // Each hash adds 32 bytes, so a length of 40 takes counters 0 and 1 and is then cut to 40. A
    // length of 0 computes no hash.
    for (quint32 counter = 0; stream.size() < length; ++counter) {
        QByteArray block = seed;
        block.append(char(counter >> 24)).append(char(counter >> 16));
        block.append(char(counter >> 8)).append(char(counter));
        stream += QCryptographicHash::hash(block, QCryptographicHash::Sha256);
    }
    return stream.left(length);
}

QByteArray xorWith(QByteArray bytes, const QString& key)
{
    const QByteArray stream = keyStream(key, bytes.size());
    // The stream depends only on the key and the position, so this XOR is its own inverse and
    // serves both directions.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ stream[i]);
    return bytes;
}

QString shiftDigits(const QString& text, const QString& key, int direction)
{
    const QByteArray stream = keyStream(key, text.size());
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        // Example: digit 7 with stream byte 255 shifts by 5 and becomes 2; unscrambling gives (2 -
        // 5 + 10) mod 10 = 7. The +10 keeps the result non-negative when direction is -1.
        const int shift = int(quint8(stream[i])) % 10;
        out[i] = QLatin1Char(char('0' + ((c.unicode() - '0') + direction * shift + 10) % 10));
    }
    return out;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key)
{
    return QString::fromLatin1(xorWith(text.toUtf8(), key).toHex().toUpper());
}

QString UnscrambleText(const QString& text, const QString& key)
{
    // Only an even count of hex digits, in either case, is accepted. The empty string passes and
    // gives an empty result.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hex.match(text).hasMatch())
        throw RunError(err::InvalidProcedureCall,
                       QStringLiteral("无效的过程调用 (不是加扰后的文本)"));
    return QString::fromUtf8(xorWith(QByteArray::fromHex(text.toLatin1()), key));
}

QString ScrambleNumber(const QString& text, const QString& key)
{
    return shiftDigits(text, key, 1);
}
QString UnscrambleNumber(const QString& text, const QString& key)
{
    return shiftDigits(text, key, -1);
}

QString fnDeOrEnString(const QString& strMsg, const QString& strPwd, bool blnDe)
{
    return blnDe ? UnscrambleText(strMsg, strPwd) : ScrambleText(strMsg, strPwd);
}

QString fnDeOrEnNum(const QString& strMsg, const QString& strPwd, bool blnDe)
{
    return blnDe ? UnscrambleNumber(strMsg, strPwd) : ScrambleNumber(strMsg, strPwd);
}

} // namespace nv
