/*
 * Supplies the process-wide clock: a SystemClock by default, or whatever Clock setClock stored,
 * read atomically at each clock() call.
 */
#include "platform/clock.h"

#include <QThread>
#include <atomic>
#include <ctime>

namespace nv {

namespace {

std::atomic<Clock*> replaced{nullptr};

} // namespace

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void SystemClock::sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool SystemClock::setDate(const QDate& date)
{
    if (!date.isValid())
        return false;
    const QDateTime current = QDateTime::currentDateTime();
    const QDateTime moved(date, current.time());
    if (!moved.isValid())
        return false;
    // The milliseconds are split for timespec, e.g. 1700000000123 becomes 1700000000 seconds and
    // 123000000 nanoseconds.
    const qint64 ms = moved.toMSecsSinceEpoch();
    const timespec ts{time_t(ms / 1000), long((ms % 1000) * 1000000)};
    return ::clock_settime(CLOCK_REALTIME, &ts) == 0;
}

Clock& clock()
{
    static SystemClock system;
    Clock* c = replaced.load();
    return c ? *c : system;
}

void setClock(Clock* c) { replaced.store(c); }

} // namespace nv
