/*
 * Turns calendar dates into whole day counts and back, reads and prints them as text, and says
 * which day it is. Both directions of the conversion share one day-zero offset, so date arithmetic
 * can go through the count. Today answers from the day kept by SetToday before it looks at the
 * clock.
 */
#include "engine/core/CalendarDate.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace rivulet::engine {
namespace {

std::optional<CalendarDate>& Believed() {
    static std::optional<CalendarDate> day;
    return day;
}

std::optional<int> Digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars would accept a leading minus sign, which the loop above has ruled out. Parse
    // passes two or four characters, so the value cannot overflow.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

bool CalendarDate::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalendarDate::DaysInMonth(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index in range; the 0 also leaves no day valid in such a month.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

bool CalendarDate::Valid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// The civil-from-days pair of algorithms works in eras of 400 years from 1 March, where
// every era has the same number of days, so no table of leap years is needed.
long CalendarDate::DayNumber() const {
    const long y = static_cast<long>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives -400 / 400 = era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    // Months count from March as 0, which puts the leap day last. For 1970-01-01, January is month
    // 10 of 1969, so dayOfYear is 1532 / 5 = 306, dayOfEra 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    const long dayOfYear = (153L * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::FromDayNumber(long days) {
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    // Takes out the leap days so that 365 divides evenly. The last term matters only on an era's
    // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = Digits(text.substr(0, 4));
    const std::optional<int> month = Digits(text.substr(5, 2));
    const std::optional<int> day = Digits(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    const CalendarDate date{*year, *month, *day};
    if (!date.Valid()) return std::nullopt;
    return date;
}

std::string CalendarDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

namespace LocalDate {

CalendarDate Today() {
    if (Believed()) return *Believed();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When the time cannot be converted, the result is the default date, 1970-01-01.
    if (!localtime_r(&now, &local)) return CalendarDate{};
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetToday(std::optional<CalendarDate> day) {
    Believed() = day;
}

} // namespace LocalDate

} // namespace rivulet::engine
