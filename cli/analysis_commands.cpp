// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_commands.h"

#include "cli/missing_year_note.h"

namespace cie::cli {

YearGridSource FolderYears(YearReader& reader, std::ostream& err) {
    return ReaderYears(reader, [&reader, &err](std::int32_t year) { NoteMissingYearFile(reader.DataDir, year, err); });
}

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err) {
    YearReader reader(dataDir);
    return RunRegion(region, span.First, span.Last, FolderYears(reader, err));
}

std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err) {
    YearReader reader(dataDir);
    return RunCellSums(lat, lon, span.First, span.Last, FolderYears(reader, err));
}

std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err) {
    YearReader reader(dataDir);
    return GridTrends(RunGridSums(span.First, span.Last, FolderYears(reader, err)));
}

std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err) {
    YearReader reader(dataDir);
    const auto note = [&](std::int32_t year) { NoteMissingYearFile(dataDir, year, err); };
    const GridStatistics first = ComputeGridStatistics(reader, a.First, a.Last, note);
    const GridStatistics second = ComputeGridStatistics(reader, b.First, b.Last, note);
    return ComparePeriods(first, second);
}

}  // namespace cie::cli
