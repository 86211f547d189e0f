// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/normals.h"

#include <algorithm>

namespace cie {

namespace {

struct Running {
    int Years = 0;
    double Sum = 0, MeanDaily = 0;
    float Min = 0, Max = 0;
    void Add(double sum, double meanDaily, float min, float max) {
        Min = Years == 0 ? min : std::min(Min, min);
        Max = Years == 0 ? max : std::max(Max, max);
        Sum += sum;
        MeanDaily += meanDaily;
        ++Years;
    }
    Normal Finish(int minYears) const {
        Normal n;
        n.Years = Years;
        if (Years == 0 || Years < minYears) return n;
        n.Sum = Sum / Years;
        n.MeanDaily = MeanDaily / Years;
        n.Min = Min;
        n.Max = Max;
        return n;
    }
};

}  // namespace

Normals NormalsOf(std::span<const YearValues> years, int spanYears, const ClimateRules& rules) {
    MonthArray<Running> months{};
    Running annual;
    for (const YearValues& y : years) {
        for (int m = 1; m <= 12; ++m) {
            const MonthValue& v = y.Month[m];
            if (v.Complete) months[m].Add(v.Sum, v.MeanDaily, v.Min, v.Max);
        }
        if (y.Annual) annual.Add(*y.Annual, *y.AnnualMeanDaily, y.AnnualMin, y.AnnualMax);
    }
    const int minYears = MinYearsFor(rules, spanYears);
    Normals normals;
    for (int m = 1; m <= 12; ++m) normals.Month[m] = months[m].Finish(minYears);
    normals.Annual = annual.Finish(minYears);
    return normals;
}

}  // namespace cie
