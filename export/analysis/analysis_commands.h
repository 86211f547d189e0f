// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The region, trend and comparison commands over the year files of a data
// folder: each year file is read once, in year order; a missing one is noted
// on `err` and reads as an empty year. Errors of the reading
// (FloatingPointOverflow) end the command before anything is written.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/analysis_runs.h"
#include "engine/period_difference.h"
#include "engine/year_reader.h"

namespace cie {

struct YearSpan {
    std::int32_t First = 1958;
    std::int32_t Last = 2002;
};

// Reads each asked year from the reader's data folder into its grid.
// `reader` and `err` must outlive the source.
YearGridSource FolderYears(YearReader& reader, std::ostream& err);

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err);
std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err);
// Every cell's trends, by GridCellIndex.
std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err);
// B - A at every cell, by GridCellIndex: the years of A are read, then those of B.
std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err);

// The comparison as a CF-1.8 NetCDF-4 file: monthly_sum_change(month, lat,
// lon) and annual_sum_change(lat, lon), doubles in kJ m-2, _FillValue where
// either period has no value. Throws PlatformError when it cannot be written,
// leaving nothing at `path`.
void SaveComparisonNetcdf(const std::string& path, const std::vector<CellChange>& changes, YearSpan a, YearSpan b,
                          const std::string& dataDir);

}  // namespace cie
