#include "grading/flag_text.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/text_helpers.h"

namespace nv {

namespace {

// The points between "$" and the closing mark. A text without the closing mark or without "$"
// is read whole, so a piece that carries no points reads as 0 rather than failing the question.
int16_t pointsBefore(const QString& text, const QString& closing)
{
    const qsizetype close = text.indexOf(closing);
    const QString head = close >= 0 ? text.left(close) : text;
    const qsizetype dollar = head.indexOf(u'$');
    const QString points = dollar >= 0 ? head.mid(dollar + 1) : head;
    return RoundToInt16(Val(TrimConvention(points, false)));
}

// The text after the closing mark without its first character (the line break that starts the
// part's convention), trimmed. Without the mark the position counts as 0, as the original's
// search reported it; a text too short for that is an invalid procedure call.
QString conventionAfter(const QString& text, const QString& closing)
{
    const qsizetype p = text.indexOf(closing, 0, Qt::CaseInsensitive) + 1; // 1-based, 0 = none
    const qsizetype n = text.size() - p - 2;
    if (n < 0)
        throw RunError(err::InvalidProcedureCall);
    return TrimConvention(text.right(n), false);
}

} // namespace

int16_t GetTotalFromFlag(const QString& strAnsFlag)
{
    return pointsBefore(strAnsFlag, QStringLiteral("*]"));
}

QString GetExeFromFlag(const QList<PingInfoEntry>& pingInfo, const QString& strAnsFlag)
{
    const qsizetype dollar = strAnsFlag.indexOf(u'$');
    const QString flag = TrimConvention(dollar >= 0 ? strAnsFlag.left(dollar) : strAnsFlag, false);
    for (const PingInfoEntry& entry : pingInfo)
        if (entry.PingFlag.compare(flag, Qt::CaseInsensitive) == 0)
            return entry.PingExe;
    return QString();
}

QString GetAnsFromFlag(const QString& strAnsFlag)
{
    return conventionAfter(strAnsFlag, QStringLiteral("*]"));
}

int16_t GetCurrentTotal(const QString& strAnsFlag)
{
    if (strAnsFlag.isEmpty())
        return 0;
    return pointsBefore(strAnsFlag, QStringLiteral("*/"));
}

QString GetCurrentAns(const QString& strAnsFlag)
{
    return conventionAfter(strAnsFlag, QStringLiteral("*/"));
}

} // namespace nv
