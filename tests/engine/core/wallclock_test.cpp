/*
 * Sets the clock to chosen local moments and checks the calendar fields, the Unix time and the
 * return to system time. The clock is frozen in these tests, so a reading cannot drift between
 * setting and checking it.
 */
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class WallClockTest : public testsupport::AppFixture {};

TEST_F(WallClockTest, LocalCalendarFieldsFromASetMoment) {
    WallClock::SetUtcOffset(8 * 3600);
    struct Case {
        int y, mo, d, h, mi;
        // Weekdays count from Sunday as 0, days of the year from 1. The leap day is therefore 31 +
        // 29 = 60.
        int weekday, dayOfYear;
    } cases[] = {
        {2026, 12, 26, 19, 59, 6, 360},  // a Saturday evening
        {2024, 2, 29, 0, 0, 4, 60},      // leap day, a Thursday
        {2027, 1, 1, 23, 30, 5, 1},
        {1970, 1, 1, 8, 0, 4, 1},  // the epoch in UTC+8
    };
    for (const Case& c : cases) {
        WallClock::SetLocal(c.y, c.mo, c.d, c.h, c.mi, 0, /*frozen=*/true);
        DateTime now = WallClock::Now();
        EXPECT_EQ(now.year, c.y);
        EXPECT_EQ(now.month, c.mo);
        EXPECT_EQ(now.day, c.d);
        EXPECT_EQ(now.hour, c.h);
        EXPECT_EQ(now.minute, c.mi);
        EXPECT_EQ(now.weekday, c.weekday) << now.ToString();
        EXPECT_EQ(now.dayOfYear, c.dayOfYear) << now.ToString();
    }
    WallClock::SetLocal(1970, 1, 1, 8, 0, 0, true);
    // 08:00 local time less the 8 hour offset is midnight UTC, second 0.
    EXPECT_EQ(WallClock::UnixSeconds(), 0);
}

TEST_F(WallClockTest, AdvanceCrossesMidnightAndResetFollowsTheSystem) {
    WallClock::SetUtcOffset(0);
    WallClock::SetLocal(2026, 12, 31, 23, 59, 30, true);
    WallClock::Advance(60);
    DateTime now = WallClock::Now();
    EXPECT_EQ(now.ToString(), "2027-01-01 00:00:30");
    EXPECT_TRUE(WallClock::IsSet());
    WallClock::Reset();
    EXPECT_FALSE(WallClock::IsSet());
    // The system clock moves on, so a lower bound is all that can be checked.
    EXPECT_GT(WallClock::UnixSeconds(), 1700000000);
}

}  // namespace
