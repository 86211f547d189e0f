// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analyses over the year files of a data folder, as the window and cie
// run them: each year file is read once, a few years ahead on threads of
// their own (YearPrefetch), and added in year order, so every figure is the
// one reading the years one after the other gives. `started` (if any) sees
// each year, on the calling thread, before its grid is added; a backward
// span reads nothing. Errors of the
// reading (FloatingPointOverflow) come out at their year.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/analysis_runs.h"
#include "engine/grid_climatology.h"
#include "engine/period_difference.h"
#include "engine/year_source.h"

namespace cie {

GridStatistics ReadGridStatistics(const std::string& dataDir, Period years, const YearStarted& started = {});
RegionRun ReadRegionRun(const std::string& dataDir, const Region& region, Period years,
                        const YearStarted& started = {});
std::vector<YearSums> ReadCellSums(const std::string& dataDir, int lat, int lon, Period years,
                                   const YearStarted& started = {});
// Every cell's trends, by GridCellIndex, fitted on one thread per processor.
std::vector<PlaceTrends> ReadGridTrends(const std::string& dataDir, Period years, const YearStarted& started = {});
// B - A at every cell, by GridCellIndex: the years of A are read, then those of B.
std::vector<CellChange> ReadPeriodComparison(const std::string& dataDir, Period a, Period b,
                                             const YearStarted& started = {});

}  // namespace cie
