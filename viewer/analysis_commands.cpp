// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/analysis_commands.h"

#include "engine/year_file.h"
#include "engine/year_prefetch.h"

namespace cie {

void ReadAhead(const AnalysisSource& source, YearSpan years, const std::function<void(const YearGridSource&)>& run) {
    YearPrefetch prefetch(source.DataDir, years.First, years.Last, DefaultReadsAhead());
    run(prefetch.Source([&source](std::int32_t year) {
        if (source.YearFileMissing && !HasYearFile(source.DataDir, year))
            source.YearFileMissing(YearFilePath(source.DataDir, year));
        if (source.YearStarted) source.YearStarted(year);
    }));
}

GridStatistics ReadGridStatistics(const AnalysisSource& source, YearSpan years) {
    GridStatistics stats;
    ReadAhead(source, years, [&](const YearGridSource& grids) { stats = GridStatisticsOf(years, grids); });
    return stats;
}

RegionStatistics ReadRegionStatistics(const AnalysisSource& source, const Region& region, YearSpan years) {
    RegionStatistics statistics;
    ReadAhead(source, years,
              [&](const YearGridSource& grids) { statistics = RegionStatisticsOf(region, years, grids); });
    return statistics;
}

PlaceTrends ReadCellTrends(const AnalysisSource& source, GridCell cell, YearSpan years) {
    std::vector<YearSums> sums;
    ReadAhead(source, years, [&](const YearGridSource& grids) { sums = CellSumsOf(cell, years, grids); });
    return TrendsOfSums(sums);
}

PlaceTrends ReadRegionTrends(const AnalysisSource& source, const Region& region, YearSpan years) {
    return TrendsOfSums(ReadRegionStatistics(source, region, years).Sums);
}

std::vector<PlaceTrends> ReadGridTrends(const AnalysisSource& source, YearSpan years) {
    std::vector<std::vector<YearSums>> sums;
    ReadAhead(source, years, [&](const YearGridSource& grids) { sums = GridSumsOf(years, grids); });
    return GridTrends(sums, DefaultFitThreads());
}

std::vector<CellChange> ReadPeriodComparison(const AnalysisSource& source, YearSpan a, YearSpan b) {
    const GridStatistics first = ReadGridStatistics(source, a);
    const GridStatistics second = ReadGridStatistics(source, b);
    return ComparePeriods(first, second);
}

}  // namespace cie
