// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/cf_time.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace cie {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Years -999999..999999 at most: far beyond any data, well inside int64 days.
constexpr double kMostDays = 365.25 * 1000000.0;
// Lengths for a year without a leap day, indexed by month - 1; code that needs 29 February adds
// the day itself.
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Sums of kMonthDays before each month, again without a leap day, so a calendar with a 29 February
// must add one from March on.
constexpr std::array<int, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr CfDate kFirstGregorianDay{1582, 10, 15};

// Folds ASCII letters only, so the result does not depend on the process locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// C++ division truncates towards zero; this rounds down, so the remainder the callers derive is
// never negative. Year -1 gives era -1 and year 399 of that era, where plain division would give
// era 0 and year -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool GregorianLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
bool JulianLeap(std::int64_t y) { return y % 4 == 0; }

// Day counts from 1 March of year 0 by eras of 400 (Gregorian) or 4 (Julian)
// years, which makes February the year's last month.
std::int64_t MarchDayOfYear(int month, int day) {
    // March to July hold 153 days, a pattern that repeats from August, and the integer division
    // reproduces the 31/30 rhythm. The result is zero-based: 1 March gives 0, 1 January gives (153
    // * 10 + 2) / 5 = 306. A leap day is simply day 365 at the end, so no leap test is needed.
    return (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
}

std::int64_t GregorianDayNumber(std::int64_t y, int m, int d) {
    // January and February belong to the March year that began the calendar year before.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + MarchDayOfYear(m, d);
    // 400 Gregorian years hold 146097 days. 2000-03-01 gives 5 * 146097 = 730485, and 2000-02-29,
    // the last day of era 4, gives 730484.
    return era * 146097 + doe;
}

std::int64_t JulianDayNumber(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 4);
    const std::int64_t yoe = y - era * 4;
    // Four Julian years hold 1461 days. The leap day ends the era's last year, so no leap days
    // need adding for the years before it within the era.
    return era * 1461 + yoe * 365 + MarchDayOfYear(m, d);
}

CfDate FromMarchYear(std::int64_t year, std::int64_t doy) {
    // Inverts MarchDayOfYear: day 306 gives month index 1532 / 153 = 10, day 306 - 306 + 1 = 1 and
    // month 1. January and February then get the following calendar year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<std::int32_t>(year + (month <= 2)), month, day};
}

CfDate GregorianDate(std::int64_t z) {
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so that a leap day stays in the year it
    // ends. The last day of an era, 146096, becomes 146096 - 100 + 4 - 1 = 145999, hence year 399;
    // without the last term it would be year 400, outside the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    return FromMarchYear(yoe + era * 400, doy);
}

CfDate JulianDate(std::int64_t z) {
    const std::int64_t era = FloorDiv(z, 1461);
    const std::int64_t doe = z - era * 1461;
    const std::int64_t yoe = doe / 365 < 3 ? doe / 365 : 3;  // the fourth year has the 29th of February
    return FromMarchYear(yoe + era * 4, doe - 365 * yoe);
}

// Fixed-length years: months in their usual order from 1 January.
CfDate FixedYearDate(std::int64_t z, int yearLength) {
    const std::int64_t year = FloorDiv(z, yearLength);
    // Zero-based day of the year, not negative even before year 0 because the year was rounded
    // down.
    int doy = static_cast<int>(z - year * yearLength);
    int month = 1;
    if (yearLength == 360) {
        month = doy / 30 + 1;
        doy %= 30;
    } else {
        const int leap = yearLength == 366;
        // Takes off whole months until the rest fits. Day 59 leaves 28 after January: that is 29
        // February in a 366-day year, but 1 March in a 365-day one. December needs no test, as
        // whatever is left by then lies in it.
        for (; month < 12; ++month) {
            const int length = kMonthDays[static_cast<std::size_t>(month - 1)] + (month == 2 ? leap : 0);
            if (doy < length) break;
            doy -= length;
        }
    }
    return {static_cast<std::int32_t>(year), month, doy + 1};
}

bool Before(const CfDate& a, const CfDate& b) {
    if (a.Year != b.Year) return a.Year < b.Year;
    if (a.Month != b.Month) return a.Month < b.Month;
    return a.Day < b.Day;
}

std::string StandardTooEarly(const CfDate& date, const char* what) {
    return std::string(what) + " " + FormatCfDate(date) +
           " lies before 1582-10-15: the standard calendar's earlier days are Julian ones, which are not read";
}

// A cursor over the units text.
struct Cursor {
    std::string_view Text;
    std::size_t At = 0;

    bool AtEnd() const { return At >= Text.size(); }
    // The '\0' at the end matches no digit, sign or blank, so callers can compare without testing
    // AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : Text[At]; }
    // Ignores case and moves only on a match, so optional parts can be tried one after another.
    bool Take(char c) {
        if (AtEnd() || Lower(Text[At]) != Lower(c)) return false;
        ++At;
        return true;
    }
    // `word` must be in lower case, since only the text is folded. It matches a prefix; whoever
    // needs the word to end there checks what follows.
    bool TakeWord(std::string_view word) {
        if (Text.size() - At < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (Lower(Text[At + i]) != word[i]) return false;
        At += word.size();
        return true;
    }
    std::size_t SkipBlanks() {
        const std::size_t from = At;
        while (!AtEnd() && (Text[At] == ' ' || Text[At] == '\t')) ++At;
        return At - from;
    }
    // 1..maxDigits decimal digits; nullopt when there are none.
    std::optional<std::int64_t> Number(std::size_t maxDigits) {
        // Digits beyond maxDigits stay unread for the next step, which is how "+0530" splits into
        // 05 and 30. The callers' limits of 2 and 7 digits keep the value far from overflow.
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (!AtEnd() && Text[At] >= '0' && Text[At] <= '9' && digits < maxDigits) {
            value = value * 10 + (Text[At] - '0');
            ++At;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }
};

double SecondsPerUnit(std::string_view unitWord) {
    const std::string unit = LowerCase(unitWord);
    if (unit == "days" || unit == "day" || unit == "d") return kSecondsPerDay;
    if (unit == "hours" || unit == "hour" || unit == "hr" || unit == "hrs" || unit == "h") return 3600.0;
    if (unit == "minutes" || unit == "minute" || unit == "min" || unit == "mins") return 60.0;
    if (unit == "seconds" || unit == "second" || unit == "sec" || unit == "secs" || unit == "s") return 1.0;
    // Zero marks an unknown unit and makes the constructor throw; months and years, which have no
    // fixed length, end up here.
    return 0.0;
}

}  // namespace

std::optional<CfCalendar> ParseCfCalendar(std::string_view name) {
    const std::string n = LowerCase(name);
    if (n.empty() || n == "standard" || n == "gregorian") return CfCalendar::Standard;
    if (n == "proleptic_gregorian") return CfCalendar::ProlepticGregorian;
    if (n == "noleap" || n == "365_day") return CfCalendar::NoLeap;
    if (n == "all_leap" || n == "366_day") return CfCalendar::AllLeap;
    if (n == "360_day") return CfCalendar::Day360;
    if (n == "julian") return CfCalendar::Julian;
    return std::nullopt;
}

std::string FormatCfDate(const CfDate& date) {
    char text[32];
    // The sign is printed apart so that the padding counts digits only: year -5 becomes "-0005".
    std::snprintf(text, sizeof text, "%s%04d-%02d-%02d", date.Year < 0 ? "-" : "",
                  date.Year < 0 ? -date.Year : date.Year, date.Month, date.Day);
    return text;
}

int CfDaysInMonth(CfCalendar calendar, std::int32_t year, int month) {
    if (calendar == CfCalendar::Day360) return 30;
    // `month` must be 1..12 here, as it indexes the table; callers check it first.
    const int days = kMonthDays[static_cast<std::size_t>(month - 1)];
    if (month != 2) return days;
    switch (calendar) {
        case CfCalendar::NoLeap: return 28;
        case CfCalendar::AllLeap: return 29;
        case CfCalendar::Julian: return JulianLeap(year) ? 29 : 28;
        default: return GregorianLeap(year) ? 29 : 28;
    }
}

std::int64_t CfDayNumber(CfCalendar calendar, const CfDate& date) {
    const std::int64_t y = date.Year;
    // Looked up for every calendar, so the month must be 1..12 whichever case follows.
    const auto before = static_cast<std::int64_t>(kDaysBeforeMonth[static_cast<std::size_t>(date.Month - 1)]);
    switch (calendar) {
        case CfCalendar::NoLeap: return y * 365 + before + date.Day - 1;
        case CfCalendar::AllLeap: return y * 366 + before + (date.Month > 2) + date.Day - 1;
        case CfCalendar::Day360: return y * 360 + (date.Month - 1) * 30 + date.Day - 1;
        case CfCalendar::Julian: return JulianDayNumber(y, date.Month, date.Day);
        // Standard dates share the Gregorian count, which holds because CfTimeAxis refuses days
        // before 1582-10-15. Day 0 is 1 March of year 0 here and in the Julian count but 1 January
        // in the fixed-length calendars, so numbers compare only within one calendar.
        default: return GregorianDayNumber(y, date.Month, date.Day);
    }
}

CfDate CfDateOfDayNumber(CfCalendar calendar, std::int64_t dayNumber) {
    switch (calendar) {
        case CfCalendar::NoLeap: return FixedYearDate(dayNumber, 365);
        case CfCalendar::AllLeap: return FixedYearDate(dayNumber, 366);
        case CfCalendar::Day360: return FixedYearDate(dayNumber, 360);
        case CfCalendar::Julian: return JulianDate(dayNumber);
        default: return GregorianDate(dayNumber);
    }
}

// Reads the text left to right and throws CfTimeError at the first part that does not fit. "hours
// since 1990-01-01 12:30 +01:00" gives 3600 seconds per unit, the day number of 1990-01-01 and
// 45000 - 3600 = 41400 reference seconds.
CfTimeAxis::CfTimeAxis(std::string_view units, CfCalendar calendar) : calendar_(calendar) {
    const std::string quoted = "time units \"" + std::string(units) + "\"";
    Cursor c{units};
    c.SkipBlanks();
    const std::size_t wordStart = c.At;
    while (!c.AtEnd() && c.Peek() != ' ' && c.Peek() != '\t') ++c.At;
    secondsPerUnit_ = SecondsPerUnit(units.substr(wordStart, c.At - wordStart));
    if (secondsPerUnit_ == 0.0) throw CfTimeError(quoted + " are not days, hours, minutes or seconds since a date");
    if (c.SkipBlanks() == 0 || !c.TakeWord("since") || c.SkipBlanks() == 0)
        throw CfTimeError(quoted + " have no \"since\" and reference date");

    const bool negative = c.Take('-');
    const auto year = c.Number(7);
    std::optional<std::int64_t> month, day;
    // Each part is read only if the one before was found, so the single test of `day` below covers
    // all three.
    if (year && c.Take('-')) month = c.Number(2);
    if (month && c.Take('-')) day = c.Number(2);
    if (!day) throw CfTimeError(quoted + " have no reference date YYYY-MM-DD");
    const CfDate reference{static_cast<std::int32_t>(negative ? -*year : *year), static_cast<int>(*month),
                           static_cast<int>(*day)};
    // The month is tested before CfDaysInMonth uses it as an index. The calendar decides the rest:
    // 1900-02-29 exists in the Julian one but not in the standard one.
    if (reference.Month < 1 || reference.Month > 12 || reference.Day < 1 ||
        reference.Day > CfDaysInMonth(calendar, reference.Year, reference.Month))
        throw CfTimeError(quoted + ": no day " + FormatCfDate(reference) + " in the calendar");
    if (calendar == CfCalendar::Standard && Before(reference, kFirstGregorianDay))
        throw CfTimeError(quoted + ": " + StandardTooEarly(reference, "reference date"));

    // Time of day, then time zone; both optional.
    double seconds = 0.0;
    // Kept so that a separator with no digit after it is given back: a blank may precede a time
    // zone, while a lone "T" is then reported as unexpected text.
    const std::size_t beforeTime = c.At;
    const bool separated = c.SkipBlanks() > 0 || c.Take('T');
    if (separated && c.Peek() >= '0' && c.Peek() <= '9') {
        const auto hour = c.Number(2);
        std::int64_t minute = 0;
        double second = 0.0;
        if (c.Take(':')) {
            const auto m = c.Number(2);
            if (!m) throw CfTimeError(quoted + ": the reference time has no minutes after \":\"");
            minute = *m;
            if (c.Take(':')) {
                const auto s = c.Number(2);
                if (!s) throw CfTimeError(quoted + ": the reference time has no seconds after \":\"");
                second = static_cast<double>(*s);
                if (c.Take('.')) {
                    double scale = 0.1;
                    while (c.Peek() >= '0' && c.Peek() <= '9') {
                        second += scale * (c.Peek() - '0');
                        scale /= 10;
                        ++c.At;
                    }
                }
            }
        }
        // `hour` is set because a digit was seen before reading it. A leap second such as 23:59:60
        // passes and counts as 86400 seconds, which DayOf carries into the next day.
        if (*hour > 23 || minute > 59 || second >= 61.0) throw CfTimeError(quoted + ": no such time of day");
        seconds = static_cast<double>(*hour * 3600 + minute * 60) + second;
    } else {
        c.At = beforeTime;
    }
    c.SkipBlanks();
    if (c.TakeWord("utc") || c.TakeWord("gmt") || c.Take('Z')) {
    } else if (c.Peek() == '+' || c.Peek() == '-') {
        const double sign = c.Peek() == '-' ? -1.0 : 1.0;
        ++c.At;
        const auto hours = c.Number(2);
        std::int64_t minutes = 0;
        if (hours && c.Take(':')) {
            const auto m = c.Number(2);
            if (!m) throw CfTimeError(quoted + ": the time zone has no minutes after \":\"");
            minutes = *m;
        } else if (hours && c.Peek() >= '0' && c.Peek() <= '9') {
            // The form without a colon, such as "+0530".
            minutes = c.Number(2).value_or(0);
        }
        if (!hours || *hours > 14 || minutes > 59) throw CfTimeError(quoted + ": no such time zone");
        // Local time minus its offset is UTC.
        seconds -= sign * static_cast<double>(*hours * 3600 + minutes * 60);
    }
    c.SkipBlanks();
    // Anything left over is an error, so a misread reference never shifts the days silently.
    if (!c.AtEnd()) throw CfTimeError(quoted + ": unexpected \"" + std::string(units.substr(c.At)) + "\"");
    referenceDay_ = CfDayNumber(calendar, reference);
    // May be negative or exceed a day: midnight at +02:00 gives -7200. DayOf settles the carry, so
    // the reference day stays as written.
    referenceSeconds_ = seconds;
}

// Splits the value into whole days and a rest, adds the reference seconds to the rest and carries
// any day they make or lack. For hours since a midnight in UTC, 36 gives 1 whole day and 43200
// seconds, hence the day after the reference.
CfDate CfTimeAxis::DayOf(double value) const {
    if (!std::isfinite(value)) throw CfTimeError("a time value is not a number");
    const double unitsPerDay = kSecondsPerDay / secondsPerUnit_;
    // Whole days first, so that a large value in days keeps its fraction exact.
    const double whole = std::floor(value / unitsPerDay);
    const double seconds = (value - whole * unitsPerDay) * secondsPerUnit_ + referenceSeconds_;
    // Rounding down carries backwards too: -7200 seconds is the day before, not day 0.
    const double days = whole + std::floor(seconds / kSecondsPerDay);
    // Must come before the cast to int64, which is undefined for a double out of range.
    if (!(std::fabs(days) < kMostDays)) throw CfTimeError("a time value lies beyond years -999999..999999");
    const CfDate date = CfDateOfDayNumber(calendar_, referenceDay_ + static_cast<std::int64_t>(days));
    // A valid reference can still lead too early, through a negative value or the time zone: value
    // 0 since 1582-10-15 00:00 +01:00 falls on the 14th and throws.
    if (calendar_ == CfCalendar::Standard && Before(date, kFirstGregorianDay))
        throw CfTimeError(StandardTooEarly(date, "time value"));
    return date;
}

}  // namespace cie
