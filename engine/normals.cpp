// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/normals.h"

#include <algorithm>

namespace cie {

// Averages the monthly and annual figures of one place over its complete years. NormalsTally::Add
// feeds each year into running totals, and Finish divides them by the years counted; NormalsOf
// does both for years already in memory.
void NormalsTally::Running::Add(double sum, double meanDaily, float min, float max) {
    // The first year replaces the initial 0, which would otherwise stay as the minimum of positive
    // doses.
    Min = Years == 0 ? min : std::min(Min, min);
    Max = Years == 0 ? max : std::max(Max, max);
    Sum += sum;
    MeanDaily += meanDaily;
    ++Years;
}

Normal NormalsTally::Running::Finish(int minYears) const {
    Normal n;
    n.Years = Years;
    // The test for 0 guards the divisions even if minYears is 0.
    if (Years == 0 || Years < minYears) return n;
    n.Sum = Sum / Years;
    n.MeanDaily = MeanDaily / Years;
    n.Min = Min;
    n.Max = Max;
    return n;
}

void NormalsTally::Add(const YearValues& y) {
    for (int m = 1; m <= 12; ++m) {
        const MonthValue& v = y.Month[m];
        if (v.Complete) months_[m].Add(v.Sum, v.MeanDaily, v.Min, v.Max);
    }
    // AnnualMeanDaily is dereferenced unchecked, so it must be set whenever Annual is.
    if (y.Annual) annual_.Add(*y.Annual, *y.AnnualMeanDaily, y.AnnualMin, y.AnnualMax);
}

Normals NormalsTally::Finish(int spanYears, const ClimateRules& rules) const {
    const int minYears = MinYearsFor(rules, spanYears);
    Normals normals;
    for (int m = 1; m <= 12; ++m) normals.Month[m] = months_[m].Finish(minYears);
    normals.Annual = annual_.Finish(minYears);
    return normals;
}

Normals NormalsOf(std::span<const YearValues> years, int spanYears, const ClimateRules& rules) {
    NormalsTally tally;
    for (const YearValues& y : years) tally.Add(y);
    return tally.Finish(spanYears, rules);
}

}  // namespace cie
