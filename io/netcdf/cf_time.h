// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time axis of CF files: "UNIT since DATE" over one of the CF
// calendars, decoded to the day each value falls in. Pure functions: no
// file, no state.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cie {

// "standard" and "gregorian" are one calendar: Gregorian from 1582-10-15 on.
// Its Julian days before that are refused, not mixed in.
enum class CfCalendar { Standard, ProlepticGregorian, NoLeap, AllLeap, Day360, Julian };

struct CfDate {
    std::int32_t Year = 0;
    int Month = 0;  // 1..12
    int Day = 0;    // 1..the month's length in its calendar (30 in every month of 360_day)
    bool operator==(const CfDate&) const = default;
};

// What is wrong with a calendar, a unit or a date; the caller adds the file.
class CfTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The calendar a "calendar" attribute names, case-insensitively: standard,
// gregorian, proleptic_gregorian, noleap, 365_day, all_leap, 366_day,
// 360_day, julian. An empty name is CF's default, standard. nullopt when unknown.
std::optional<CfCalendar> ParseCfCalendar(std::string_view name);

// "YYYY-MM-DD", the year padded to four digits (a minus sign before it when negative).
std::string FormatCfDate(const CfDate& date);

// Days in `month` (1..12) of `year` in `calendar`.
int CfDaysInMonth(CfCalendar calendar, std::int32_t year, int month);

// A count of days that orders like the calendar and steps by one a day
// (its origin is of no meaning), and back. The date must exist in the
// calendar; the standard calendar counts as the proleptic Gregorian one
// here (CfTimeAxis refuses its dates before 1582-10-15).
std::int64_t CfDayNumber(CfCalendar calendar, const CfDate& date);
CfDate CfDateOfDayNumber(CfCalendar calendar, std::int64_t dayNumber);

// A time coordinate's units, "days|hours|minutes|seconds since
// YYYY-M-D[( |T)hh:mm[:ss[.fff]]][ ][Z|UTC|(+|-)hh[:mm]]", in a calendar.
// Units are singular or plural ("day", "hours"), also d, h, hr, min, s, sec.
class CfTimeAxis {
public:
    // Throws CfTimeError saying what in `units` is wrong, or that the
    // reference date does not exist in the calendar or lies before
    // 1582-10-15 in the standard calendar.
    CfTimeAxis(std::string_view units, CfCalendar calendar);

    // The day `value` falls in: the reference plus value units, rounded down
    // to its day (a daily mean stamped at 12:00 is that day; -0.5 days from
    // midnight is the day before). Throws CfTimeError for a value that is not
    // finite, lies beyond years -999999..999999, or (standard calendar)
    // before 1582-10-15.
    CfDate DayOf(double value) const;

private:
    CfCalendar calendar_;
    double secondsPerUnit_;
    std::int64_t referenceDay_;  // CfDayNumber of the reference date
    double referenceSeconds_;    // into that day, in UTC
};

}  // namespace cie
