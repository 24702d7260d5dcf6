// Display and stored forms shared by the graders and the question list: the stored text of an
// obtained score, the option letters of a choice mask and the blank-by-blank form of a fill-in
// answer.
#include "grading/graders.h"
#include "run/convert.h"

#include <cmath>

namespace nv {

namespace {

// Pieces of a text split at a separator that is not escaped by an odd run of backslashes; the
// pieces keep their escape characters.
QStringList splitUnlessEscaped(const QString& text, QChar separator)
{
    QStringList out;
    QString piece;
    int backslashes = 0;
    for (QChar c : text) {
        if (c == separator && backslashes % 2 == 0) {
            out << piece;
            piece.clear();
        } else {
            piece += c;
        }
        backslashes = c == u'\\' ? backslashes + 1 : 0;
    }
    out << piece;
    return out;
}

} // namespace

// The stored score keeps one decimal.
//  - Normally the score is truncated to tenths, downwards (3.33 -> 3.3, 2.666 -> 2.6, -0.67 ->
//    -0.7); the tenth is read
//    from the score's decimal value, so 0.7 or 2.3 held in single precision keep their tenth.
//  - When some full mark of the paper has a tenths digit other than 0 and 5 (OddFullMarks), a
//    fully right answer can come out of single-precision arithmetic a hair below its full mark
//    (2.3 as 2.2999, or 2.29 after the choice rule's cut to two decimals); truncation would then
//    take a tenth off a right answer. Under OddFullMarks the tenths digit is therefore rounded to
//    the nearest tenth (halves up) instead: 2.29 and 2.2999 are stored as 2.3, 1.533 as 1.5. The
//    result never exceeds a full mark, since full marks themselves have one decimal.
QString FormatScore(const GradingContext& ctx, float score)
{
    if (!ctx.OddFullMarks) {
        // Truncation goes towards minus infinity: a negative score that loses digits is stored one
        // tenth lower (-0.67 -> -0.7), as the integer part of ten times the score gives it.
        const float cut = TruncateToTenths(score);
        if (score >= cut)
            return Str(cut);
        return Str(float((std::round(double(cut) * 10.0) - 1.0) / 10.0));
    }
    const double decimal = Val(Str(score)); // the score's seven-digit decimal value
    const double tenths = std::floor(decimal * 10.0 + 0.5 + 1e-9) / 10.0;
    return Str(float(tenths));
}

QString MaskToLetters(int16_t mask)
{
    QString letters;
    if (mask <= 0)
        return letters;
    for (int j = 0; j <= 14; ++j)
        if (mask & (1 << j))
            letters += QChar(65 + j);
    return letters;
}

QString FillAnswerDisplay(const QString& answer)
{
    QString text = answer;
    for (const char* marker : {"[YN]", "[NN]", "[NY]", "[YY]"})
        text.remove(QString::fromLatin1(marker), Qt::CaseInsensitive);
    QStringList blanks;
    for (const QString& blank : splitUnlessEscaped(text, u'@'))
        blanks << splitUnlessEscaped(blank, u'#').join(QStringLiteral(" 或 "));
    return blanks.join(QStringLiteral(" 与 "));
}

} // namespace nv
