/*
 * Writes dates and times with fixed patterns: no leading zero on month, day or hour.
 */
#include "run/system_formats.h"

namespace nv {

QString ShortDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/M/d")); }

QString LongTimeText(const QTime& time) { return time.toString(QStringLiteral("H:mm:ss")); }

} // namespace nv
