#include "grading/flagged_convention.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/text_helpers.h"

namespace nv {

namespace {

// readParts drops shorter pieces; readSubjectiveItems only drops empty ones.
constexpr int MinimumPartLength = 6;

QString closingMark(FlaggedPart::Closing closing)
{
    return closing == FlaggedPart::Closing::Part ? QStringLiteral("*]") : QStringLiteral("*/");
}

// The points between "$" and the closing mark; see the header for texts without either.
int16_t pointsBefore(const QString& text, const QString& closing)
{
    // For "WORD$4*]\r\nmd", "*]" is at 6, so the head is "WORD$4", "$" is at 4 and the points text
    // "4" gives 4.
    const qsizetype close = text.indexOf(closing);
    const QString head = close >= 0 ? text.left(close) : text;
    const qsizetype dollar = head.indexOf(u'$');
    const QString points = dollar >= 0 ? head.mid(dollar + 1) : head;
    return RoundToInt16(Val(TrimConvention(points, false)));
}

// The text after the closing mark without its first character, trimmed. Without the mark the
// position counts as 0, as the original's search reported it.
std::optional<QString> conventionAfter(const QString& text, const QString& closing)
{
    // For "WORD$4*]\r\nmd" (12 characters) p is 7 and n is 3, so right keeps "\nmd": the mark and
    // the character after it are gone. For "X$3*]" p is 4 and n is -1, so there is no convention.
    const qsizetype p = text.indexOf(closing, 0, Qt::CaseInsensitive) + 1; // 1-based, 0 = none
    const qsizetype n = text.size() - p - 2;
    if (n < 0)
        return std::nullopt;
    return TrimConvention(text.right(n), false);
}

// Adding in 32 bits first lets the range check see the true sum: 32000 + 1000 = 33000 is past
// INT16_MAX and raises Overflow.
int16_t addPoints(int16_t sum, int16_t points)
{
    const int32_t total = int32_t(sum) + points;
    if (total < INT16_MIN || total > INT16_MAX)
        throw RunError(err::Overflow);
    return int16_t(total);
}

// The sum follows list order, so the first overflow aborts the whole read and no value is
// returned.
FlaggedConvention withSum(QList<FlaggedPart> parts)
{
    FlaggedConvention read;
    read.parts = std::move(parts);
    for (const FlaggedPart& part : read.parts)
        read.pointSum = addPoints(read.pointSum, part.points);
    return read;
}

} // namespace

// This is where a missing convention becomes an error, when the part is graded, not when it is
// read.
const QString& FlaggedPart::ownConvention() const
{
    if (!convention)
        throw RunError(err::InvalidProcedureCall);
    return *convention;
}

// The scan is linear and the first matching entry wins, so later duplicates of a flag are ignored.
QString FlaggedPart::graderProgram(const QList<PingInfoEntry>& pingInfo) const
{
    for (const PingInfoEntry& entry : pingInfo)
        if (entry.PingFlag.compare(flag, Qt::CaseInsensitive) == 0)
            return entry.PingExe;
    return QString();
}

FlaggedPart FlaggedPart::read(const QString& text, Closing closing)
{
    FlaggedPart part;
    const qsizetype dollar = text.indexOf(u'$');
    part.flag = TrimConvention(dollar >= 0 ? text.left(dollar) : text, false);
    part.points = pointsBefore(text, closingMark(closing));
    part.convention = conventionAfter(text, closingMark(closing));
    part.gradedItem = closing == Closing::SubjectiveItem
        && text.contains(QStringLiteral("ans$"), Qt::CaseInsensitive);
    return part;
}

bool FlaggedConvention::isFlagged(const QString& convention)
{
    // Both markers may sit anywhere, in any order.
    return convention.contains(QStringLiteral("[*")) && convention.contains(QStringLiteral("*]"));
}

bool FlaggedConvention::isSubjective(const QString& convention)
{
    return convention.contains(QStringLiteral("/*subjective"), Qt::CaseInsensitive);
}

FlaggedConvention FlaggedConvention::readParts(const QString& convention)
{
    QList<FlaggedPart> parts;
    const QStringList pieces = SplitText(convention, QStringLiteral("[*"));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (pieces[i].size() >= MinimumPartLength)
            parts << FlaggedPart::read(pieces[i], FlaggedPart::Closing::Part);
    return withSum(std::move(parts));
}

FlaggedConvention FlaggedConvention::readSubjectiveItems(const QString& convention)
{
    QList<FlaggedPart> items;
    const QStringList pieces = SplitText(convention, QStringLiteral("/*"));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            items << FlaggedPart::read(pieces[i], FlaggedPart::Closing::SubjectiveItem);
    return withSum(std::move(items));
}

} // namespace nv
