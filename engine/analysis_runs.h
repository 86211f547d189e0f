// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs over a span of years for the analyses: each year's grid is asked for
// once, in year order, and added to every figure the run needs.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/grid_cell.h"
#include "engine/place_trends.h"
#include "engine/region.h"
#include "engine/statistics.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

// One calendar day of a region; Dose empty when no cell held a valid dose.
struct RegionDay {
    std::int32_t Year = 0;
    int Month = 0;
    int Day = 0;
    std::optional<float> Dose;
};

// A region over a span of years.
struct RegionStatistics {
    // As Read years gives it for a cell: YearCount = the years of the span,
    // finished (a backward span reads nothing and stays undivided).
    StatisticsRecord Statistics;
    std::vector<RegionDay> Days;  // every day of the Gregorian calendar of the span
    std::vector<YearSums> Sums;   // one per year, for the trends
};

// The region's statistics, daily series and yearly sums over `years`.
// `region` must satisfy IsGridRegion.
RegionStatistics RegionStatisticsOf(const Region& region, YearSpan years, const YearGridSource& source);

// The yearly sums of one cell (lat 31..80, lon -25..35).
std::vector<YearSums> CellSumsOf(GridCell cell, YearSpan years, const YearGridSource& source);

// The yearly sums of every cell, by GridCellIndex, each with one entry per year.
std::vector<std::vector<YearSums>> GridSumsOf(YearSpan years, const YearGridSource& source);

// The trends of every cell, by GridCellIndex, fitted on `threads` threads
// (each cell's figures do not depend on how many).
int DefaultFitThreads();  // one per processor: the fits are independent and need no I/O
std::vector<PlaceTrends> GridTrends(const std::vector<std::vector<YearSums>>& cellSums, int threads = 1);

}  // namespace cie
