// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analyses over the year files of a data folder, as the window and cie
// run them: each year file is read once, a few years ahead on threads of
// their own, and added in year order, so every figure is the one reading the
// years one after the other gives. A backward span reads nothing. Errors of
// the reading (FloatingPointOverflow) come out at their year, before
// anything is written.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/analysis_runs.h"
#include "engine/grid_cell.h"
#include "engine/grid_climatology.h"
#include "engine/period_difference.h"
#include "engine/place_trends.h"
#include "engine/region.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

// Where an analysis reads its years, and whom it tells on the way.
struct AnalysisSource {
    std::string DataDir;
    // Told of each year just before it is added, on the calling thread; may be empty.
    std::function<void(std::int32_t year)> YearStarted = {};
    // Told of a year without a file (it adds no dose), with the file's path,
    // before YearStarted; may be empty.
    std::function<void(const std::string& yearFile)> YearFileMissing = {};
};

// Calls `run` with the grids of `years` from the source's year files, read
// ahead, the source told of each year as it is handed out. Every command
// below reads through it.
void ReadAhead(const AnalysisSource& source, YearSpan years, const std::function<void(const YearGridSource&)>& run);

// Every cell's statistics as the table gives them (grid-stats).
GridStatistics ReadGridStatistics(const AnalysisSource& source, YearSpan years);
// A region's statistics, daily series and yearly sums.
RegionStatistics ReadRegionStatistics(const AnalysisSource& source, const Region& region, YearSpan years);
// The trends of the yearly sums of one cell, of a region's mean, of every
// cell (by GridCellIndex, fitted on one thread per processor).
PlaceTrends ReadCellTrends(const AnalysisSource& source, GridCell cell, YearSpan years);
PlaceTrends ReadRegionTrends(const AnalysisSource& source, const Region& region, YearSpan years);
std::vector<PlaceTrends> ReadGridTrends(const AnalysisSource& source, YearSpan years);
// B - A at every cell, by GridCellIndex: the years of A are read, then those of B.
std::vector<CellChange> ReadPeriodComparison(const AnalysisSource& source, YearSpan a, YearSpan b);

}  // namespace cie
