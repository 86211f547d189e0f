// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/calendar.h"

#include "text/platform_error.h"

namespace cie {

namespace {

constexpr int kCommonYearDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

int DataDaysInMonth(int year, int month) { return month == 2 && year % 4 == 0 ? 29 : kCommonYearDays[month - 1]; }

bool IsGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int GregorianDaysInMonth(int year, int month) {
    return month == 2 && IsGregorianLeapYear(year) ? 29 : kCommonYearDays[month - 1];
}

int GregorianDaysInYear(int year) { return IsGregorianLeapYear(year) ? 366 : 365; }

std::int32_t EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > GregorianDaysInMonth(year, month))
        throw InvalidDateEncode();
    // Days since 1 March of year 0 (proleptic Gregorian), shifted so January and
    // February count at the end of the previous year.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

}  // namespace cie
