#pragma once
// A day of the calendar (proleptic Gregorian), and the device's local date.
//
// Days count from 1970-01-01 (day 0), so a date and a whole number of days can be added and
// compared without minding month lengths or leap years. The local date is what the
// device's clock and time zone say today, unless the game was told to believe another day
// (SetToday: the command line's --date, tests).

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::engine {

struct CalendarDate {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..the month's length

    // A real date: month 1..12 and a day that month has (29 February only in leap years).
    bool Valid() const;
    // Days since 1970-01-01 (negative before it).
    long DayNumber() const;
    static CalendarDate FromDayNumber(long days);
    CalendarDate AddDays(long days) const { return FromDayNumber(DayNumber() + days); }

    // "YYYY-MM-DD" with four, two and two digits, naming a real date; absent otherwise.
    static std::optional<CalendarDate> Parse(std::string_view text);
    std::string ToString() const;

    auto operator<=>(const CalendarDate&) const = default;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
};

namespace LocalDate {
// Today: the day set with SetToday, or the device's local date.
CalendarDate Today();
// The day the game believes it is from now on; none gives the device's date back.
void SetToday(std::optional<CalendarDate> day);
} // namespace LocalDate

} // namespace rivulet::engine
