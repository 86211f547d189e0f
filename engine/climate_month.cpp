// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/climate_month.h"

#include <algorithm>
#include <bit>

#include "text/calendar.h"

namespace cie {

// Turns a month's tally into its value and twelve such months into a year's figures. FinishMonth
// works on bit masks with bit d - 1 for day d: days without a value split into polar night, which
// counts as 0, and missing days, whose number and longest run decide completeness. FinishYear
// needs all twelve months finished first.
int LongestRun(std::uint32_t days) {
    int longest = 0;
    // Each step shortens every run by one: the steps until none is left.
    for (; days != 0; days &= days << 1) ++longest;
    return longest;
}

MonthValue FinishMonth(const MonthTally& tally, std::uint32_t polarNight, int days, const ClimateRules& rules) {
    // Shifting a 32-bit value by 32 is undefined, hence the separate case; 30 days give bits 0 to
    // 29.
    const std::uint32_t calendar = days >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << days) - 1;
    const std::uint32_t noValue = tally.NoValue & calendar;
    const std::uint32_t zeros = rules.PolarNight ? noValue & polarNight : 0;
    const std::uint32_t missing = noValue & ~zeros;
    MonthValue m;
    m.MissingDays = std::popcount(missing);
    m.PolarNightDays = std::popcount(zeros);
    m.Complete = m.MissingDays <= rules.MaxMissingDays && LongestRun(missing) <= rules.MaxMissingRun;
    const int withValue = days - m.MissingDays;
    if (withValue == 0) return m;
    m.MeanDaily = tally.Sum / withValue;
    // With every day there the sum is the plain sum, not its mean scaled back.
    m.Sum = m.MissingDays == 0 ? tally.Sum : m.MeanDaily * days;
    const bool anyDose = withValue > m.PolarNightDays;
    // Polar night days never enter the tally, so their 0 is brought in here; with no dose at all
    // the tally's limits are still infinite.
    m.Min = m.PolarNightDays > 0 ? 0.0f : tally.Min;
    m.Max = anyDose ? std::max(tally.Max, 0.0f) : 0.0f;
    return m;
}

void FinishYear(YearValues& year, const MonthArray<int>& monthDays) {
    double sum = 0;
    float min = 0, max = 0;
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
        const MonthValue& v = year.Month[m];
        // One incomplete month leaves the year without annual values.
        if (!v.Complete) {
            year.Annual.reset();
            year.AnnualMeanDaily.reset();
            return;
        }
        sum += v.Sum;
        min = m == 1 ? v.Min : std::min(min, v.Min);
        max = m == 1 ? v.Max : std::max(max, v.Max);
        days += monthDays[m];
    }
    year.Annual = sum;
    year.AnnualMeanDaily = sum / days;
    year.AnnualMin = min;
    year.AnnualMax = max;
}

void FinishYear(YearValues& year) {
    MonthArray<int> days;
    for (int m = 1; m <= 12; ++m) days[m] = GregorianDaysInMonth(year.Year, m);
    FinishYear(year, days);
}

}  // namespace cie
