// The system's short date and long time forms, as a Chinese system writes them into logs and
// traces ("2026/3/7", "9:05:03"). Every log and trace line that carries a date uses these.
#pragma once
#include <QDate>
#include <QString>
#include <QTime>

namespace nv {

QString ShortDateText(const QDate& date); // "yyyy/M/d"
QString LongTimeText(const QTime& time);  // "H:mm:ss"

} // namespace nv
