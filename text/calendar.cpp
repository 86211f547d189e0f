#include "text/calendar.h"

#include "text/platform_error.h"

namespace cie {

void SetDaysInMonth(ParseCursor& cursor) {
    switch (cursor.CurMonth) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: cursor.DaysInMonth = 31; break;
        case 4: case 6: case 9: case 11: cursor.DaysInMonth = 30; break;
        case 2: cursor.DaysInMonth = (cursor.CurYear % 4 == 0) ? 29 : 28; break;
        default: break;
    }
}

namespace {

bool IsGregorianLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int GregorianDaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsGregorianLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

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
