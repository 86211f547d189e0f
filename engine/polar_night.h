// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which days of the calendar are polar night at each cell, by the rule of
// the analyses (engine/day_totals.h), for showing a day's map: a cell
// without a dose that day is night there, not missing data.
#include <cstdint>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/grid_cell.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

struct PolarNightDays {
    std::vector<std::uint32_t> Bits;  // [(month - 1) x cells + GridCellIndex]: bit d - 1 for day d
    // Whether day (month, day) is polar night at `cell`; false when nothing was read.
    bool At(GridCell cell, int month, int day) const;
};

// The polar night of the span's years read from `source` (each once, in order).
PolarNightDays PolarNightOf(YearSpan years, const YearGridSource& source, const ClimateRules& rules);

}  // namespace cie
