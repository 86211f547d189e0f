// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/analysis_commands.h"

#include "engine/year_file.h"
#include "export/netcdf/data_folder_scope.h"
#include "export/netcdf/grid_stats_export.h"

namespace cie {

// Runs the region, cell, trend and comparison analyses on the year files of one folder. The first
// three pull their years through FolderYears, which notes a year without a file, sets the folder
// for that one read and returns YearGrid itself, so each year replaces the one before. The source
// keeps references to `dataDir` and `err`, which must outlive it; here it is used up within the
// call.
YearGridSource FolderYears(const std::string& dataDir, std::ostream& err) {
    return [&dataDir, &err](std::int32_t year) -> const YearGridArray& {
        NoteMissingYearFile(dataDir, year, err);
        const DataFolderScope folder(dataDir);
        ReadYearFile(year, [](int) {});
        return YearGrid;
    };
}

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err) {
    return RunRegion(region, span.First, span.Last, FolderYears(dataDir, err));
}

std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err) {
    return RunCellSums(lat, lon, span.First, span.Last, FolderYears(dataDir, err));
}

std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err) {
    return GridTrends(RunGridSums(span.First, span.Last, FolderYears(dataDir, err)));
}

std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err) {
    // Held across both periods, because ComputeGridStatistics is passed years but no folder.
    const DataFolderScope folder(dataDir);
    const auto note = [&](std::int32_t year) { NoteMissingYearFile(dataDir, year, err); };
    const GridStatistics first = ComputeGridStatistics(a.First, a.Last, note);
    const GridStatistics second = ComputeGridStatistics(b.First, b.Last, note);
    return ComparePeriods(first, second);
}

}  // namespace cie
