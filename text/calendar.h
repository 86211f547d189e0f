#pragma once
// Calendar facts the exports and the parse cursor rely on.
#include <cstdint>

namespace cie {

// The parse cursor: the fields of the year-file line parsed last, reused by
// the exports as their loop counters. All 0 at start.
struct ParseCursor {
    std::uint16_t CurYear = 0;
    std::uint16_t CurMonth = 0;
    std::uint16_t CurDay = 0;
    std::uint16_t DaysInMonth = 0;
    std::int32_t CurLat = 0;
};

// The year files' calendar: 31/30 days by month, February 29 when the year
// is divisible by 4 (no century rule; between 1958 and 2002 exactly the leap
// years). `month` must be 1..12.
int DataDaysInMonth(int year, int month);

// DaysInMonth from CurMonth and CurYear by the year files' calendar; any
// other month than 1..12 leaves DaysInMonth as it was.
void SetDaysInMonth(ParseCursor& cursor);

// The Gregorian calendar, century rule included (dates and NetCDF time).
bool IsGregorianLeapYear(int year);
int GregorianDaysInMonth(int year, int month);  // `month` must be 1..12

// A date as a day count that orders like the calendar (Gregorian, years
// 1..9999). An impossible date throws InvalidDateEncode().
std::int32_t EncodeDate(int year, int month, int day);

}  // namespace cie
