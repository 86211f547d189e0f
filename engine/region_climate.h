// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A region's daily dose and its months and years over a span by the rules
// of the analyses. A region's day is the area-weighted mean (cos of each
// cell's latitude) of its cells that have a value that day: a valid dose, or
// 0 in polar night; it counts only when those cells cover at least
// MinCoverage of the region's area, so that the mix of cells does not
// change the mean from day to day.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/climate_month.h"
#include "engine/climate_rules.h"
#include "engine/grid_cell.h"
#include "engine/region.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

// One calendar day of a region.
struct RegionDay {
    std::int32_t Year = 0;
    int Month = 0;
    int Day = 0;
    std::optional<float> Dose;  // kJ/m2; empty when the coverage is too small
    double Coverage = 0;        // share of the region's area with a value, 0..1
};

struct RegionClimate {
    YearSpan Years;
    std::vector<RegionDay> Days;     // every day of the span in its calendar (the year files': Gregorian)
    std::vector<YearValues> Yearly;  // one per year of the span
};

// `region` must satisfy IsGridRegion.
RegionClimate RegionClimateOf(const Region& region, YearSpan years, const YearGridSource& source,
                              const ClimateRules& rules);

// A cell is the region of that one cell: its day is its own dose, 0 in
// polar night, or missing.
RegionClimate CellClimateOf(GridCell cell, YearSpan years, const YearGridSource& source, const ClimateRules& rules);

}  // namespace cie
