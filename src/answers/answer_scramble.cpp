#include "answers/answer_scramble.h"

#include "platform/text_file.h"

#include <QByteArray>

namespace nv {

namespace {

constexpr unsigned char Key = 0x6B;

// The scrambled form of one character (one or two UTF-16 units), or the character itself.
QString partnerOf(QStringView ch, CodePageConverters& codePage)
{
    const QByteArray bytes = codePage.encode(ch);
    // Characters the code page cannot write come back as a substitute: they stay as they are.
    if (bytes.isEmpty() || bytes.size() > 2 || codePage.decode(bytes) != ch)
        return ch.toString();
    QByteArray partner = bytes;
    const auto low = static_cast<unsigned char>(partner.back());
    // The key itself (and NUL, its partner) stays, so that scrambling twice gives the text back.
    if (bytes.size() == 1 && (low == Key || low == 0))
        return ch.toString();
    partner.back() = static_cast<char>(low ^ Key);
    const QString result = codePage.decode(partner);
    if (result.isEmpty() || codePage.encode(result) != partner)
        return ch.toString();
    return result;
}

} // namespace

QString ScrambleAnswer(const QString& text)
{
    if (text.isEmpty())
        return text;
    CodePageConverters& codePage = configuredCodePage();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        out += partnerOf(QStringView(text).mid(i, units), codePage);
        i += units;
    }
    return out;
}

} // namespace nv
