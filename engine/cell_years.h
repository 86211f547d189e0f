// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cell's years kept as read, a few kilobytes each, and their months and
// years by the rules of the analyses: for a front that reads years one at a
// time, in any order and more than once (the window's annual chart).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/climate_month.h"
#include "engine/climate_rules.h"
#include "engine/day_totals.h"
#include "engine/grid_cell.h"
#include "engine/year_grid.h"

namespace cie {

// The 12 x 31 doses of `cell` out of a year grid; all 0 outside the grid.
CellDoses CellDosesOf(const YearGridArray& grid, GridCell cell);

// How the runs over a span of years at one cell (Read years, the two sums
// exports) get the cell's year: the doses are valid until the next call.
// Errors of the reading pass through the runs.
using CellYearSource = std::function<const CellDoses&(std::int32_t year)>;

struct CellYear {
    std::int32_t Year = 0;
    MonthsWithData Data;  // the months the year's file covers, over the whole grid
    CellDoses Doses{};
};

// The months and years of `years` (in increasing year order, each once),
// polar night told from missing days among these years.
std::vector<YearValues> CellYearValues(std::span<const CellYear> years, const ClimateRules& rules);

}  // namespace cie
