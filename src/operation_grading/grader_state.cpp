/*
 * Formats dates as year/month/day without zero padding; an invalid date gives empty text.
 */
#include "operation_grading/grader_state.h"

namespace nv {

QString GraderDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy/M/d")) : QString();
}

} // namespace nv
