// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_commands.h"

#include "cli/missing_year_note.h"

namespace cie::cli {

YearGridSource FolderYears(YearReader& reader, std::ostream& err, const YearStarted& yearStarted) {
    return ReaderYears(reader, [&reader, &err, &yearStarted](std::int32_t year) {
        NoteMissingYearFile(reader.DataDir, year, err);
        if (yearStarted) yearStarted(year);
    });
}

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err,
                        const YearStarted& yearStarted) {
    YearReader reader(dataDir);
    return RunRegion(region, span.First, span.Last, FolderYears(reader, err, yearStarted));
}

std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err,
                                      const YearStarted& yearStarted) {
    YearReader reader(dataDir);
    return RunCellSums(lat, lon, span.First, span.Last, FolderYears(reader, err, yearStarted));
}

std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err,
                                           const YearStarted& yearStarted) {
    YearReader reader(dataDir);
    return GridTrends(RunGridSums(span.First, span.Last, FolderYears(reader, err, yearStarted)));
}

std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err,
                                          const YearStarted& yearStarted) {
    YearReader reader(dataDir);
    const auto note = [&](std::int32_t year) {
        NoteMissingYearFile(dataDir, year, err);
        if (yearStarted) yearStarted(year);
    };
    const GridStatistics first = ComputeGridStatistics(reader, a.First, a.Last, note);
    const GridStatistics second = ComputeGridStatistics(reader, b.First, b.Last, note);
    return ComparePeriods(first, second);
}

}  // namespace cie::cli
