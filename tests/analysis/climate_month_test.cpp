// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/climate_month.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/day_totals.h"
#include "engine/normals.h"

namespace cie {
namespace {

// A 31-day month of doses of 2 with the listed days missing.
MonthTally MonthWithout(const std::vector<int>& missing) {
    MonthTally t;
    for (int d = 1; d <= 31; ++d) {
        // A missing day is still passed to AddDay, as an empty optional, so the tally sees all 31
        // days.
        const bool gone = std::find(missing.begin(), missing.end(), d) != missing.end();
        AddDay(t, d, gone ? std::nullopt : std::optional<float>(2.0f));
    }
    return t;
}

// The cases stand on both sides of each limit. Ten scattered days pass and eleven fail on the
// count alone, as no two of them are adjacent; four in a row pass and five fail on the run alone,
// far below the count limit. The run from 27 to 31 has no present day after it to close it.
TEST(ClimateMonth, CompleteWithFewMissingDaysAndNoLongRun) {
    struct Case {
        const char* Rule;
        std::vector<int> Missing;
        bool Complete;
    };
    // WMO-No. 1203: 11 or more missing days, or 5 or more in a row, and the
    // month has no value.
    const Case cases[] = {
        {"no day missing", {}, true},
        {"ten scattered days", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, true},
        {"eleven scattered days", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}, false},
        {"a run of four", {10, 11, 12, 13}, true},
        {"a run of five", {10, 11, 12, 13, 14}, false},
        {"a run of five at the month's end", {27, 28, 29, 30, 31}, false},
    };
    const ClimateRules rules;
    for (const Case& c : cases) {
        // The second argument is a bit mask of the polar night days; 0 says there are none.
        const MonthValue m = FinishMonth(MonthWithout(c.Missing), 0, 31, rules);
        EXPECT_EQ(m.Complete, c.Complete) << c.Rule;
        EXPECT_EQ(m.MissingDays, static_cast<int>(c.Missing.size())) << c.Rule;
        EXPECT_DOUBLE_EQ(m.MeanDaily, 2.0) << c.Rule << ": the mean of the days there";
        // The sum is the mean times the month's length: with ten days missing, 21 doses of 2 make
        // 42, their mean is 2, and 2 x 31 = 62. Incomplete months are expected to carry these
        // figures too.
        EXPECT_DOUBLE_EQ(m.Sum, 62.0) << c.Rule << ": missing days neither lower nor raise the sum";
    }
}

TEST(ClimateMonth, PolarNightDaysCountAsZeroNotAsMissing) {
    MonthTally t;
    for (int d = 1; d <= 31; ++d) AddDay(t, d, d <= 20 ? std::nullopt : std::optional<float>(0.5f));
    // Bit d - 1 stands for day d, so this sets bits 0 to 19 for days 1 to 20.
    const std::uint32_t firstTwenty = (1u << 20) - 1;
    ClimateRules rules;
    const MonthValue night = FinishMonth(t, firstTwenty, 31, rules);
    EXPECT_TRUE(night.Complete);
    EXPECT_EQ(night.PolarNightDays, 20);
    EXPECT_EQ(night.MissingDays, 0);
    EXPECT_DOUBLE_EQ(night.Sum, 5.5) << "eleven doses of 0.5, twenty zeros";
    // The zeros count for the minimum as well; the measured doses alone would give 0.5.
    EXPECT_EQ(night.Min, 0.0f);
    EXPECT_EQ(night.Max, 0.5f);
    // The tally and the mask stay the same, so only the rule can change the result: twenty missing
    // days in a row break both limits.
    rules.PolarNight = false;
    const MonthValue off = FinishMonth(t, firstTwenty, 31, rules);
    EXPECT_FALSE(off.Complete) << "with the rule off they are missing days";
    EXPECT_EQ(off.MissingDays, 20);
}

TEST(ClimateMonth, DaysBeyondTheMonthDoNotCount) {
    // February of a common year: the file's days 29..31 are not days.
    MonthTally t;
    for (int d = 1; d <= 28; ++d) AddDay(t, d, 1.0f);
    for (int d = 29; d <= 31; ++d) AddDay(t, d, std::nullopt);
    // The length of 28 is what shuts out the last three days; counted, they would show as three
    // missing days and raise the sum to 31.
    const MonthValue m = FinishMonth(t, 0, 28, ClimateRules{});
    EXPECT_TRUE(m.Complete);
    EXPECT_EQ(m.MissingDays, 0);
    EXPECT_DOUBLE_EQ(m.Sum, 28.0);
}

// A dose on a day February lacks makes it no month with data: such a line
// counts nowhere, the witnesses of polar night included.
TEST(MonthsWithData, OnlyTheCalendarsDaysOfTheYearCount) {
    struct Case {
        int Year, Day;
        bool February;
    };
    // 1960 is a leap year and 1959 is not, so day 29 counts only in 1960 and day 30 in neither;
    // day 28 shows that an ordinary day is found.
    for (const Case& c : {Case{1959, 29, false}, Case{1959, 30, false}, Case{1960, 29, true}, Case{1960, 30, false},
                          Case{1960, 28, true}}) {
        struct Year {
            YearGridArray Doses{};
        };
        const auto grid = std::make_unique<Year>();
        // Months and days count from 0 in the array, so [1] is February, while the result below is
        // indexed by month number.
        grid->Doses[1][static_cast<std::size_t>(c.Day - 1)][0][0] = 3.0f;
        const MonthsWithData data = MonthsWithDataOf(grid->Doses, c.Year);
        EXPECT_EQ(data[2], c.February) << c.Year << "-02-" << c.Day;
        EXPECT_FALSE(data[3]) << "the dose stays in February";
    }
}

TEST(ClimateMonth, LongestRunOfMissingDays) {
    EXPECT_EQ(LongestRun(0), 0);
    // Seven bits are set, in runs of 3, 3 and 1 from the lowest up, so a count of bits would not
    // pass for the longest run.
    EXPECT_EQ(LongestRun(0b1011101110), 3);
    // No month fills all 32 bits, but a full word must still end the count correctly.
    EXPECT_EQ(LongestRun(0xffffffffu), 32);
}

TEST(Normals, MeanOverCompleteYearsNeedsFourFifthsOfTheSpan) {
    // Ten years of a span; January complete in the first n of them.
    const auto Years = [](int completeJanuaries) {
        std::vector<YearValues> years(10);
        for (int i = 0; i < 10; ++i) {
            YearValues& y = years[static_cast<std::size_t>(i)];
            y.Year = 1960 + i;
            // The sums rise by one a year, from 100 to 109, so a mean shows which years went into
            // it: the first eight give 103.5, all ten 104.5.
            for (int m = 1; m <= 12; ++m) y.Month[m] = MonthValue{true, 0, 0, 100.0 + i, 3.0, 1.0f, 5.0f};
            y.Month[1].Complete = i < completeJanuaries;
            // Comes after the months are set, January's flag included, since the year's own
            // figures depend on them.
            FinishYear(y);
        }
        return years;
    };
    const ClimateRules rules;
    const Normals eight = NormalsOf(Years(8), 10, rules);
    EXPECT_EQ(eight.Month[1].Years, 8);
    EXPECT_DOUBLE_EQ(*eight.Month[1].Sum, 103.5) << "the mean of the eight complete Januaries";
    EXPECT_EQ(eight.Annual.Years, 8) << "a year needs its January";
    EXPECT_DOUBLE_EQ(*eight.Month[2].Sum, 104.5) << "the ten Februaries";
    // Eight of ten years is exactly four fifths and passes; seven is the first count below it. The
    // number of years is still reported when the mean is withheld.
    const Normals seven = NormalsOf(Years(7), 10, rules);
    EXPECT_EQ(seven.Month[1].Years, 7);
    EXPECT_EQ(seven.Month[1].Sum, std::nullopt) << "7 of 10 years is below 80 %";
    EXPECT_EQ(seven.Annual.Sum, std::nullopt);
    EXPECT_EQ(MinYearsFor(rules, 45), 36);
    // Four fifths of one year is 0.8, which has to become one whole year, as a minimum of 0 would
    // ask for no data.
    EXPECT_EQ(MinYearsFor(rules, 1), 1);
}

}  // namespace
}  // namespace cie
