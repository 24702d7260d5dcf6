// The score cipher.
//
// For whoever runs exam data through it:
//  - Keys come in pairs (settings Cipher/EncipherKey and Cipher/DecipherKey, "PelMarTuka" and
//    "PelMarTuko" by default). The secret of a pair is the key without its last character, so the
//    two keys of a pair must agree in everything but their last character.
//  - The empty text stays empty in both modes and both directions (a Null answer or score reads
//    as the empty text and is deciphered like any other value).
//  - Mode 1 (scores): the input is the text of a number with at most two decimals (further
//    decimals must be zeros) between -1000 and 999.99. The enciphered form is the text of a whole
//    number from 0 to 9999999, so it survives INTEGER, REAL and NUMERIC columns and single
//    precision (Str(CSng(x)) gives the same digits). Deciphering accepts that number also as a REAL
//    column gives it back ("1234567.0") and gives the score in the form the program writes scores:
//    no leading or trailing zeros, "0.5" not ".5", "-1" for minus one ("2.50" comes back "2.5").
//    Inside, the score in hundredths and a keyed check value share the seven digits, which are
//    then permuted with a keyed Feistel network; a wrong key or a number that was never enciphered
//    fails the check in 49 of 50 cases and raises run-time error 5.
//  - Mode 0 (answer texts): any text, Chinese included. The enciphered form is Base64 of an 8-byte
//    keyed check value followed by the UTF-8 bytes XORed with a keyed stream derived from that
//    check value; equal texts encipher alike. Deciphering with a wrong key, or text that is not
//    Base64 of this form, raises run-time error 5.
#include "data/score_cipher.h"

#include "platform/run_error.h"
#include "platform/settings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <array>
#include <cstdint>

namespace nv {

namespace {

constexpr int64_t NumberSpace = 10'000'000;              // seven decimal digits
constexpr int64_t CheckSpace = 50;                       // check values per score
constexpr int64_t CentsOffset = 100'000;                 // -1000.00 maps to 0
constexpr int64_t CentsCount = NumberSpace / CheckSpace; // 200000 scores in hundredths
constexpr int FeistelRounds = 8;
constexpr int TagBytes = 8;

[[noreturn]] void fail(int number, const QString& detail)
{
    throw RunError(number,
                   RunError::describe(number) + QStringLiteral("（评分密码：") + detail
                       + QStringLiteral("）"));
}

uint64_t mix64(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

uint64_t readU64(const QByteArray& bytes, int offset)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<uint8_t>(bytes.at(offset + i));
    return v;
}

// Everything the cipher needs from one key: the secret and the values derived from it.
struct KeyMaterial {
    QByteArray secret;
    std::array<uint64_t, FeistelRounds> rounds{};
    uint64_t checkKey = 0;
};

KeyMaterial deriveKey(const QString& key)
{
    if (key.size() < 2)
        fail(err::InvalidProcedureCall, QStringLiteral("密钥至少需要两个字符"));
    KeyMaterial m;
    m.secret = QCryptographicHash::hash(key.chopped(1).toUtf8(), QCryptographicHash::Sha256);
    for (int r = 0; r < FeistelRounds; ++r) {
        const QByteArray h = QCryptographicHash::hash(m.secret + "round" + char('0' + r),
                                                      QCryptographicHash::Sha256);
        m.rounds[r] = readU64(h, 0);
    }
    m.checkKey =
        readU64(QCryptographicHash::hash(m.secret + "check", QCryptographicHash::Sha256), 0);
    return m;
}

void checkMode(int mode)
{
    if (mode != cipher::TextMode && mode != cipher::ScoreMode)
        fail(err::InvalidProcedureCall, QStringLiteral("未知的模式 %1").arg(mode));
}

// --- mode 1 ---------------------------------------------------------------------------------

// A balanced Feistel network on 24 bits; cycle walking keeps values below NumberSpace.
uint32_t feistel(const KeyMaterial& k, uint32_t v, bool forward)
{
    uint32_t left = v >> 12, right = v & 0xFFF;
    if (forward) {
        for (int r = 0; r < FeistelRounds; ++r) {
            const uint32_t f = static_cast<uint32_t>(mix64(k.rounds[r] ^ right)) & 0xFFF;
            const uint32_t newRight = left ^ f;
            left = right;
            right = newRight;
        }
    } else {
        for (int r = FeistelRounds - 1; r >= 0; --r) {
            const uint32_t f = static_cast<uint32_t>(mix64(k.rounds[r] ^ left)) & 0xFFF;
            const uint32_t oldLeft = right ^ f;
            right = left;
            left = oldLeft;
        }
    }
    return (left << 12) | right;
}

int64_t permute(const KeyMaterial& k, int64_t v, bool forward)
{
    uint32_t x = static_cast<uint32_t>(v);
    do
        x = feistel(k, x, forward);
    while (x >= NumberSpace);
    return x;
}

int64_t checkValue(const KeyMaterial& k, int64_t cents)
{
    return static_cast<int64_t>(mix64(k.checkKey ^ static_cast<uint64_t>(cents)) % CheckSpace);
}

// The score text in hundredths; only the plain decimal form of a score is accepted.
int64_t parseScore(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto m = form.match(text);
    const QString whole = m.captured(2);
    QString fraction = m.captured(3);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        fail(err::TypeMismatch, QStringLiteral("“%1”不是分数").arg(text));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > 2)
        fail(err::TypeMismatch, QStringLiteral("分数“%1”超过两位小数").arg(text));
    fraction = fraction.leftJustified(2, QLatin1Char('0'));
    QString digits = whole;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 4)
        fail(err::Overflow, QStringLiteral("分数“%1”超出 -1000 到 999.99").arg(text));
    int64_t cents = digits.toLongLong() * 100 + fraction.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        cents = -cents;
    if (cents < -CentsOffset || cents >= CentsCount - CentsOffset)
        fail(err::Overflow, QStringLiteral("分数“%1”超出 -1000 到 999.99").arg(text));
    return cents;
}

QString scoreText(int64_t cents)
{
    const bool negative = cents < 0;
    const int64_t a = negative ? -cents : cents;
    QString s = QString::number(a / 100);
    if (a % 100 != 0) {
        QString frac = QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
        if (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        s += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + s : s;
}

// The stored number: digits, optionally with the ".0" a REAL column adds, or any numeric text
// whose value is such a whole number.
int64_t parseStoredNumber(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*\\+?(\\d{1,7})(?:\\.0*)?\\s*$"));
    const auto m = plain.match(text);
    if (m.hasMatch())
        return m.captured(1).toLongLong();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && v >= 0 && v < NumberSpace && v == static_cast<double>(static_cast<int64_t>(v)))
        return static_cast<int64_t>(v);
    fail(err::TypeMismatch, QStringLiteral("“%1”不是加密的分数").arg(text));
}

QString encipherScore(const QString& text, const KeyMaterial& k)
{
    const int64_t cents = parseScore(text);
    const int64_t p = cents + CentsOffset;
    return QString::number(permute(k, p * CheckSpace + checkValue(k, cents), true));
}

QString decipherScore(const QString& text, const KeyMaterial& k)
{
    const int64_t n = permute(k, parseStoredNumber(text), false);
    const int64_t cents = n / CheckSpace - CentsOffset;
    if (n % CheckSpace != checkValue(k, cents))
        fail(err::InvalidProcedureCall, QStringLiteral("“%1”与解密密钥不符").arg(text));
    return scoreText(cents);
}

// --- mode 0 ---------------------------------------------------------------------------------

QByteArray keyStream(const KeyMaterial& k, const QByteArray& tag, int length)
{
    QByteArray stream;
    for (uint32_t block = 0; stream.size() < length; ++block) {
        QByteArray counter(4, '\0');
        for (int i = 0; i < 4; ++i)
            counter[i] = static_cast<char>(block >> (24 - 8 * i));
        stream += QCryptographicHash::hash(k.secret + "stream" + tag + counter,
                                           QCryptographicHash::Sha256);
    }
    return stream.left(length);
}

QByteArray textTag(const KeyMaterial& k, const QByteArray& plain)
{
    return QMessageAuthenticationCode::hash(plain, k.secret, QCryptographicHash::Sha256)
        .left(TagBytes);
}

QByteArray xorBytes(QByteArray data, const QByteArray& stream)
{
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(data[i] ^ stream[i]);
    return data;
}

QString encipherAnswer(const QString& text, const KeyMaterial& k)
{
    const QByteArray plain = text.toUtf8();
    const QByteArray tag = textTag(k, plain);
    return QString::fromLatin1((tag + xorBytes(plain, keyStream(k, tag, plain.size()))).toBase64());
}

QString decipherAnswer(const QString& text, const KeyMaterial& k)
{
    const QString trimmed = text.trimmed();
    bool latin = true;
    for (QChar c : trimmed)
        latin = latin && c.unicode() < 128;
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!latin || !decoded || decoded.decoded.size() < TagBytes)
        fail(err::InvalidProcedureCall, QStringLiteral("“%1”不是加密的文本").arg(text.left(40)));
    const QByteArray tag = decoded.decoded.left(TagBytes);
    const QByteArray body = decoded.decoded.mid(TagBytes);
    const QByteArray plain = xorBytes(body, keyStream(k, tag, body.size()));
    if (textTag(k, plain) != tag)
        fail(err::InvalidProcedureCall, QStringLiteral("加密文本与解密密钥不符"));
    return QString::fromUtf8(plain);
}

} // namespace

void Encipher(QString& text, const QString& key, int mode)
{
    checkMode(mode);
    const KeyMaterial k = deriveKey(key);
    if (text.isEmpty())
        return;
    text = mode == cipher::ScoreMode ? encipherScore(text, k) : encipherAnswer(text, k);
}

void Decipher(QString& text, const QString& key, int mode)
{
    checkMode(mode);
    const KeyMaterial k = deriveKey(key);
    if (text.isEmpty())
        return;
    text = mode == cipher::ScoreMode ? decipherScore(text, k) : decipherAnswer(text, k);
}

QString EncipherText(const QString& text, int mode)
{
    QString t = text;
    Encipher(t, programSetting(setting::EncipherKey), mode);
    return t;
}

QString DecipherText(const QString& text, int mode)
{
    QString t = text;
    Decipher(t, programSetting(setting::DecipherKey), mode);
    return t;
}

} // namespace nv
