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

}  // namespace cie
