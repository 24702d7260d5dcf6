/*
 * Checks that the process-wide clock can be replaced by a fake whose setDate changes the date but
 * keeps the time of day. It also checks that passing null restores the system clock, and that the
 * system clock rejects an invalid date.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace nv;

namespace {

TEST(ClockTest, ReplaceableClock)
{
    FakeClock fake(QDateTime(QDate(2008, 3, 1), QTime(9, 30)));
    setClock(&fake);
    EXPECT_EQ(nv::clock().now(), QDateTime(QDate(2008, 3, 1), QTime(9, 30)));
    EXPECT_TRUE(nv::clock().setDate(QDate(2009, 4, 2)));
    EXPECT_EQ(fake.now(), QDateTime(QDate(2009, 4, 2), QTime(9, 30)));
    setClock(nullptr);
    EXPECT_LT(qAbs(nv::clock().now().secsTo(QDateTime::currentDateTime())), 60);
}

TEST(ClockTest, SystemClockRefusesAnInvalidDate)
{
    SystemClock system;
    EXPECT_FALSE(system.setDate(QDate())); // never moves the real clock
}

} // namespace
