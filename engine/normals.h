// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Means over years at one place: the climatological normals of each month
// and of the year, over the years whose figure is complete.
#include <optional>
#include <span>

#include "engine/climate_month.h"
#include "engine/climate_rules.h"

namespace cie {

// Missing (all empty) when fewer than MinYearsFor(rules, span) years were
// complete; Years says how many were used either way.
struct Normal {
    int Years = 0;
    std::optional<double> Sum;        // kJ/m2: mean of the monthly (annual) sums
    std::optional<double> MeanDaily;  // kJ/m2: mean of the mean daily doses
    std::optional<float> Min, Max;    // kJ/m2: the extreme daily doses of those years
};

struct Normals {
    MonthArray<Normal> Month{};
    Normal Annual;
};

// The normals of `years` (one entry per year of a span of `spanYears`).
Normals NormalsOf(std::span<const YearValues> years, int spanYears, const ClimateRules& rules);

// The running means of one place, its years added one at a time: what
// NormalsOf adds, in the same order, for a reader that keeps no year.
class NormalsTally {
public:
    void Add(const YearValues& year);
    Normals Finish(int spanYears, const ClimateRules& rules) const;

private:
    struct Running {
        int Years = 0;
        double Sum = 0, MeanDaily = 0;
        float Min = 0, Max = 0;
        void Add(double sum, double meanDaily, float min, float max);
        Normal Finish(int minYears) const;
    };
    MonthArray<Running> months_{};
    Running annual_;
};

}  // namespace cie
