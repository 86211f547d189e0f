// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calendar facts of the year files, the exports and the NetCDF time axis.
#include <cstdint>

namespace cie {

// The year files' calendar: 31/30 days by month, February 29 when the year
// is divisible by 4 (no century rule; between 1958 and 2002 exactly the leap
// years). `month` must be 1..12.
int DataDaysInMonth(int year, int month);

// The Gregorian calendar, century rule included (dates and NetCDF time).
bool IsGregorianLeapYear(int year);
int GregorianDaysInMonth(int year, int month);  // `month` must be 1..12
int GregorianDaysInYear(int year);

// A date as a day count that orders like the calendar (Gregorian, years
// 1..9999). An impossible date throws InvalidDateEncode().
std::int32_t EncodeDate(int year, int month, int day);

}  // namespace cie
