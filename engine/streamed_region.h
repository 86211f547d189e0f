// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A region's daily dose, months and years on any regular grid, read a slab
// of days at a time: the same days and years as RegionClimateOf
// (engine/region_climate.h), to the bit on the year files' grid. Its days
// are those of the series' calendar: every day of each year of the span, a
// day the series lacks without a value at any cell.
//
// Memory: a slab of K days x cells floats; per day of the span, its
// weighted sum and weight (16 bytes) and a bit per region cell (which had
// no dose); the span's day totals of the region's cells (12 x 31 x region
// cells x 10 bytes); and the result's days (24 bytes each).
#include <cstdint>
#include <functional>

#include "engine/climate_rules.h"
#include "engine/grid_places.h"
#include "engine/region_climate.h"
#include "engine/streamed_climate.h"
#include "engine/year_span.h"

namespace cie {

// `region` not empty. `yearStarted` (may be empty) is told of each year
// before its days are added.
RegionClimate StreamedRegionClimate(const DaySlabs& series, const RegionCells& region, YearSpan years,
                                    const ClimateRules& rules, std::size_t slabDays = kSlabDays,
                                    const std::function<void(std::int32_t year)>& yearStarted = {});

}  // namespace cie
