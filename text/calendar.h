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

// DaysInMonth from CurMonth and CurYear: 31/30 by month, February 29 when
// CurYear is divisible by 4 (no century rule, as the data's years need);
// any other month leaves DaysInMonth as it was.
void SetDaysInMonth(ParseCursor& cursor);

// A date as a day count that orders like the calendar (Gregorian, years
// 1..9999). An impossible date throws InvalidDateEncode().
std::int32_t EncodeDate(int year, int month, int day);

}  // namespace cie
