// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/cf_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cie {
namespace {

using C = CfCalendar;

// A row is one reading of a time value: Units and Calendar build the axis, Value goes through it
// and must land on Day. Rule takes no part in the check and only labels a failure. In the zone
// row, midnight at +06:00 is 18:00 UTC on 31 December 1999, and 5 hours more make 23:00, so the
// day is still 1999-12-31.
struct DayCase {
    const char* Rule;
    const char* Units;
    CfCalendar Calendar;
    // Counted in the unit that Units names, with fractions and negatives allowed. Days are rounded
    // down, not towards zero: -0.5 from 1970-01-01 is noon on 1969-12-31.
    double Value;
    // A date in the row's own calendar, so it may be one the Gregorian calendar lacks, such as
    // 2001-02-30. Year 0 counts as a year: the day after -0001-12-31 is 1 January of year 0.
    CfDate Day;
};

// Expected days checked against cftime where it knows the calendar.
const DayCase kDays[] = {
    {"the reference itself", "days since 1970-01-01", C::Standard, 0, {1970, 1, 1}},
    {"a daily mean stamped at noon is that day", "days since 1970-01-01", C::Standard, 0.5, {1970, 1, 1}},
    {"half a day back is the day before", "days since 1970-01-01", C::Standard, -0.5, {1969, 12, 31}},
    {"a negative offset goes back a year", "days since 2000-01-01", C::Standard, -365, {1999, 1, 1}},
    {"leap days counted over 150 years", "days since 1850-01-01", C::Standard, 54786, {2000, 1, 1}},
    {"1900 is no leap year (Gregorian)", "days since 1900-02-28", C::Standard, 1, {1900, 3, 1}},
    {"1900 is no leap year (proleptic)", "days since 1900-02-28", C::ProlepticGregorian, 1, {1900, 3, 1}},
    {"1900 is a leap year (Julian)", "days since 1900-02-28", C::Julian, 1, {1900, 2, 29}},
    {"1900 is a leap year (all_leap)", "days since 1900-02-28", C::AllLeap, 1, {1900, 2, 29}},
    {"2000 is a leap year (Gregorian)", "days since 2000-02-28", C::Standard, 1, {2000, 2, 29}},
    {"2000 is a leap year (Julian)", "days since 2000-02-28", C::Julian, 1, {2000, 2, 29}},
    {"2000 has no 29 February (noleap)", "days since 2000-02-28", C::NoLeap, 1, {2000, 3, 1}},
    {"noleap years are 365 days", "days since 1850-01-01", C::NoLeap, 54750, {2000, 1, 1}},
    {"all_leap years are 366 days", "days since 1999-01-01", C::AllLeap, 366, {2000, 1, 1}},
    {"360_day has 30 February", "days since 2001-02-28", C::Day360, 2, {2001, 2, 30}},
    {"360_day goes on to 1 March", "days since 2001-02-28", C::Day360, 3, {2001, 3, 1}},
    {"360_day years are 360 days", "days since 2000-01-01", C::Day360, 359, {2000, 12, 30}},
    {"360_day back over a year", "days since 2000-01-01", C::Day360, -1, {1999, 12, 30}},
    {"proleptic from year 1", "days since 0001-01-01", C::ProlepticGregorian, 730119, {2000, 1, 1}},
    {"Julian from year 1", "days since 0001-01-01", C::Julian, 730119, {1999, 12, 17}},
    {"Julian over a century", "days since 1900-01-01", C::Julian, 36524, {1999, 12, 31}},
    {"proleptic before 1582", "days since 1500-03-01", C::ProlepticGregorian, -1, {1500, 2, 28}},
    {"standard from its first day", "days since 1582-10-15", C::Standard, 0, {1582, 10, 15}},
    {"hours over 1900's February", "hours since 1900-01-01 00:00:00", C::Standard, 59 * 24, {1900, 3, 1}},
    {"the last second of a day", "seconds since 1970-01-01T00:00:00Z", C::Standard, 86399, {1970, 1, 1}},
    {"the first second of the next", "seconds since 1970-01-01T00:00:00Z", C::Standard, 86400, {1970, 1, 2}},
    {"a reference at noon", "minutes since 2000-01-01 12:00", C::Standard, 720, {2000, 1, 2}},
    {"just before midnight from noon", "hours since 2000-01-01 12:00:00", C::Standard, 11.5, {2000, 1, 1}},
    {"a time zone ahead of UTC", "hours since 2000-01-01 00:00:00 +06:00", C::Standard, 5, {1999, 12, 31}},
    {"a time zone behind UTC", "hours since 2000-01-01 20:00 -05:00", C::Standard, 0, {2000, 1, 2}},
    {"UTC spelt out", "days since 2000-01-01 00:00:00 UTC", C::Standard, 31, {2000, 2, 1}},
    {"+00:00 after T", "days since 2000-01-01T00:00:00+00:00", C::Standard, 0, {2000, 1, 1}},
    {"one-digit month and day", "days since 2000-1-1", C::Standard, 59, {2000, 2, 29}},
    {"fractional seconds", "seconds since 2000-01-01 00:00:00.5", C::Standard, 86399.4, {2000, 1, 1}},
    {"singular unit", "day since 2000-01-01", C::Standard, 1, {2000, 1, 2}},
    {"a large value keeps its day", "days since 1850-01-01", C::Standard, 54786.999, {2000, 1, 1}},
    {"a negative year", "days since -0001-12-31", C::ProlepticGregorian, 1, {0, 1, 1}},
};

// A wrong day is a non-fatal failure, so the remaining rows still run. An exception from the
// constructor or DayOf would end the loop instead.
TEST(CfTime, AValueFallsInItsDay) {
    for (const DayCase& c : kDays) {
        const CfTimeAxis axis(c.Units, c.Calendar);
        EXPECT_EQ(axis.DayOf(c.Value), c.Day) << c.Rule << ": got " << FormatCfDate(axis.DayOf(c.Value));
    }
}

// A row holds units that the CfTimeAxis constructor must refuse under the given calendar; no time
// value is needed, since the fault lies in the reference itself.
struct RefusalCase {
    const char* Rule;
    const char* Units;
    CfCalendar Calendar;
    // Searched for as a substring of the exception's text, so a fragment giving the reason is
    // enough. The first row also pins how the message opens and quotes the units.
    const char* Says;
};

// The calendar matters in the date rows: 1900-02-29 is refused here as proleptic Gregorian, yet it
// is a real day in the Julian and all_leap rows of kDays.
const RefusalCase kRefusals[] = {
    {"standard before 1582-10-15", "days since 1500-01-01", C::Standard,
     "time units \"days since 1500-01-01\": reference date 1500-01-01 lies before 1582-10-15: the standard "
     "calendar's earlier days are Julian ones, which are not read"},
    {"the day before the switch", "days since 1582-10-14", C::Standard, "reference date 1582-10-14 lies before"},
    {"no such unit", "fortnights since 2000-01-01", C::Standard,
     "time units \"fortnights since 2000-01-01\" are not days, hours, minutes or seconds since a date"},
    {"no since", "days after 2000-01-01", C::Standard, "have no \"since\" and reference date"},
    {"no date", "days since", C::Standard, "have no \"since\" and reference date"},
    {"half a date", "days since 2000-01", C::Standard, "have no reference date YYYY-MM-DD"},
    {"month 13", "days since 2000-13-01", C::Standard, "no day 2000-13-01 in the calendar"},
    {"29 February in noleap", "days since 2001-02-29", C::NoLeap, "no day 2001-02-29 in the calendar"},
    {"30 February outside 360_day", "days since 2000-02-30", C::ProlepticGregorian, "no day 2000-02-30"},
    {"29 February 1900 in Gregorian", "days since 1900-02-29", C::ProlepticGregorian, "no day 1900-02-29"},
    {"hour 25", "days since 2000-01-01 25:00", C::Standard, "no such time of day"},
    {"a zone of 20 hours", "days since 2000-01-01 00:00 +20:00", C::Standard, "no such time zone"},
    {"trailing words", "days since 2000-01-01 local", C::Standard, "unexpected \"local\""},
};

TEST(CfTime, BadUnitsAreRefusedWithWhy) {
    for (const RefusalCase& c : kRefusals) {
        try {
            CfTimeAxis axis(c.Units, c.Calendar);
            // Reached only when the constructor returned without throwing. It does not stop the
            // loop, so the other rows are still tried.
            ADD_FAILURE() << c.Rule << ": accepted";
        } catch (const CfTimeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Rule << ": " << e.what();
        }
    }
}

// Here the units are valid and the axis is built; the refusal has to come from DayOf, once per
// value.
TEST(CfTime, ValuesOutsideTheCalendarAreRefused) {
    const CfTimeAxis standard("days since 1582-10-15", C::Standard);
    EXPECT_THROW(standard.DayOf(-1), CfTimeError) << "1582-10-14 in the standard calendar";
    // NaN compares false with every number, so a range check written as "too small or too large"
    // would let it through.
    EXPECT_THROW(standard.DayOf(std::nan("")), CfTimeError);
    // 1e300 days is far beyond a 64-bit count (about 9.2e18), and converting such a double to an
    // integer is undefined, so the range must be checked before the conversion.
    EXPECT_THROW(standard.DayOf(1e300), CfTimeError);
    // A 360_day day 29 and 30 of February exist: 30 February 2000 is read back.
    EXPECT_NO_THROW(CfTimeAxis("days since 2000-02-30", C::Day360));
    // The same reference date is refused for noleap in kRefusals: all_leap gives 2001 a 29
    // February.
    EXPECT_NO_THROW(CfTimeAxis("days since 2001-02-29", C::AllLeap));
}

// Standard is left out because the walk starts in 1500, before that calendar's first day,
// 1582-10-15.
TEST(CfTime, DayNumbersStepOneADayThroughEveryCalendar) {
    // From 1500 to 2100 every day number gives a valid date one day after
    // the last, and its date gives the number back.
    for (CfCalendar c : {C::ProlepticGregorian, C::NoLeap, C::AllLeap, C::Day360, C::Julian}) {
        const std::int64_t first = CfDayNumber(c, {1500, 1, 1});
        // December's length is asked for, not written as 31, because in 360_day it has 30 days.
        const CfDate lastDay{2100, 12, CfDaysInMonth(c, 2100, 12)};
        const std::int64_t last = CfDayNumber(c, lastDay);
        CfDate previous = CfDateOfDayNumber(c, first);
        EXPECT_EQ(previous, (CfDate{1500, 1, 1}));
        for (std::int64_t n = first + 1; n <= last; ++n) {
            const CfDate d = CfDateOfDayNumber(c, n);
            const bool nextInMonth = d.Year == previous.Year && d.Month == previous.Month && d.Day == previous.Day + 1;
            // The old month must have been used up to its last day. This also catches a month that
            // runs too long: after a wrong 1900-02-29 in proleptic Gregorian, 1 March fails
            // because February has 28 days. The last alternative is the turn of the year, as from
            // 2000-12-30 to 2001-01-01 in 360_day.
            const bool nextMonth = d.Day == 1 && previous.Day == CfDaysInMonth(c, previous.Year, previous.Month) &&
                                   ((d.Year == previous.Year && d.Month == previous.Month + 1) ||
                                    (d.Year == previous.Year + 1 && d.Month == 1 && previous.Month == 12));
            // Fatal, because each step is judged against the previous date: one break could
            // otherwise repeat over more than 200,000 days.
            ASSERT_TRUE(nextInMonth || nextMonth) << FormatCfDate(d) << " after " << FormatCfDate(previous);
            ASSERT_EQ(CfDayNumber(c, d), n);
            previous = d;
        }
        // The loop's end came from lastDay's number, so the walk must finish on that very date.
        EXPECT_EQ(previous, lastDay);
    }
}

TEST(CfTime, CalendarNames) {
    struct Name {
        const char* Text;
        // Empty for a name that is not a known calendar: ParseCfCalendar reports this by its
        // result, not by throwing.
        std::optional<CfCalendar> Calendar;
    };
    // Each element spells out Name because a range-for over a braced list needs elements of one
    // type to deduce it.
    for (const Name& n : {Name{"", C::Standard}, Name{"standard", C::Standard}, Name{"gregorian", C::Standard},
                          Name{"Gregorian", C::Standard}, Name{"proleptic_gregorian", C::ProlepticGregorian},
                          Name{"noleap", C::NoLeap}, Name{"365_day", C::NoLeap}, Name{"all_leap", C::AllLeap},
                          Name{"366_day", C::AllLeap}, Name{"360_day", C::Day360}, Name{"julian", C::Julian},
                          Name{"none", std::nullopt}, Name{"lunar", std::nullopt}})
        EXPECT_EQ(ParseCfCalendar(n.Text), n.Calendar) << '"' << n.Text << '"';
}

}  // namespace
}  // namespace cie
