// Calendar days: counting days across month and year ends and leap days, and reading the
// YYYY-MM-DD form the command line takes.
#include "engine/core/CalendarDate.h"

#include <gtest/gtest.h>

namespace {

using rivulet::engine::CalendarDate;

// Each row is checked in both directions, by adding the days and by subtracting the day numbers,
// so the two calculations must agree. For 25 December 2025 plus 15, six days lead to the 31st and
// nine more to 9 January.
TEST(CalendarDate, DaysCountAcrossMonthYearAndLeapDay) {
    struct Case {
        CalendarDate from;
        long days;
        CalendarDate to;
    };
    // The century rows differ on purpose: 2000 is divisible by 400 and has a 29 February, 2100 is
    // not and has none. The last row crosses from day -1 to day 0.
    const Case cases[] = {
        {{1970, 1, 1}, 0, {1970, 1, 1}},    {{2026, 12, 25}, -15, {2026, 12, 10}},
        {{2025, 12, 25}, 15, {2026, 1, 9}}, {{2024, 2, 28}, 1, {2024, 2, 29}},
        {{2023, 2, 28}, 1, {2023, 3, 1}},   {{2000, 2, 28}, 1, {2000, 2, 29}},
        {{2100, 2, 28}, 1, {2100, 3, 1}},   {{1969, 12, 31}, 1, {1970, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.ToString() << " + " << c.days;
        EXPECT_EQ(c.to.DayNumber() - c.from.DayNumber(), c.days) << c.from.ToString();
    }
    // The differences above would hold with any starting day, so this fixes day zero.
    EXPECT_EQ((CalendarDate{1970, 1, 1}).DayNumber(), 0);
}

TEST(CalendarDate, ReadsOnlyRealDatesInTheLongForm) {
    EXPECT_EQ(CalendarDate::Parse("2026-12-24"), (CalendarDate{2026, 12, 24}));
    EXPECT_EQ(CalendarDate::Parse("2024-02-29"), (CalendarDate{2024, 2, 29}));
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-4-1", "26-12-24",
                            "2026/12/24", "2026-12-24x", "", "tomorrow", "2026-1a-01", "-026-12-24"})
        EXPECT_FALSE(CalendarDate::Parse(bad)) << bad;
    EXPECT_EQ((CalendarDate{2026, 1, 5}).ToString(), "2026-01-05");
}

TEST(CalendarDate, TheBelievedDayStandsUntilTakenBack) {
    rivulet::engine::LocalDate::SetToday(CalendarDate{2026, 10, 31});
    EXPECT_EQ(rivulet::engine::LocalDate::Today(), (CalendarDate{2026, 10, 31}));
    // The day set above is shared by the whole process and has to be cleared for later tests. The
    // real day varies, so it is only checked for being valid.
    rivulet::engine::LocalDate::SetToday(std::nullopt);
    EXPECT_TRUE(rivulet::engine::LocalDate::Today().Valid());
}

} // namespace
