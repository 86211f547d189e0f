// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A region: a box of whole grid cells, and its daily dose, the area-weighted
// mean of the doses of its cells.
#include <optional>

#include "engine/statistics.h"
#include "engine/year_grid.h"

namespace cie {

// Whole degrees, both bounds included: lat South..North (31..80 N),
// lon West..East (-25..35 E). Valid when IsGridRegion says so.
struct Region {
    int South = 0;
    int North = 0;
    int West = 0;
    int East = 0;
};

// Inside the grid and not given backwards.
bool IsGridRegion(const Region& r);

// The mean of the valid doses (> 0) of the region's cells on (month, day),
// each weighted by the cos of its centre's latitude (proportional to the
// cell's area on the sphere), summed in 64 bits and rounded to a 32-bit
// float like a grid dose; empty when no cell holds a valid dose that day.
// `r` must satisfy IsGridRegion; month 1..12, day 1..31.
std::optional<float> RegionDailyDose(const YearGridArray& grid, const Region& r, int month, int day);

// Adds the year in `grid` into `s` with the region's daily dose as the
// dose of each day: the same visit and the same rules as a cell
// (AddValidDose), a day without a region dose counting as missing.
void AccumulateRegion(StatisticsRecord& s, const YearGridArray& grid, const Region& r);

}  // namespace cie
