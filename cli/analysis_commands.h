// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The region, trend and comparison commands over the year files of a data
// folder: each year file is read once, in year order; a missing one is noted
// on `err` and reads as an empty year; `yearStarted` (if any) sees each year
// before it is read. Errors of the reading (FloatingPointOverflow) end the
// command before anything is written. The region and trend runs read a few
// years ahead on threads of their own (engine/year_prefetch.h).
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/year_span.h"
#include "engine/analysis_runs.h"
#include "engine/period_difference.h"
#include "engine/year_reader.h"

namespace cie::cli {

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err,
                        const YearStarted& yearStarted);
std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err,
                                      const YearStarted& yearStarted);
// Every cell's trends, by GridCellIndex.
std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err,
                                           const YearStarted& yearStarted);
// B - A at every cell, by GridCellIndex: the years of A are read, then those of B.
std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err,
                                          const YearStarted& yearStarted);

}  // namespace cie::cli
