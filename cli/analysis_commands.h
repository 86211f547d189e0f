// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The region, trend and comparison commands over the year files of a data
// folder (engine/folder_runs.h), with what cie adds: a missing year file is
// noted on `err` and reads as an empty year; `yearStarted` (if any) sees each
// year before it is added. Errors of the reading (FloatingPointOverflow) end
// the command before anything is written.
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/year_span.h"
#include "engine/folder_runs.h"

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
