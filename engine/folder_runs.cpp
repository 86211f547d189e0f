// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/folder_runs.h"

#include "engine/year_prefetch.h"

namespace cie {

// Runs each analysis over a folder's year files by giving it a YearPrefetch as its source of
// grids. The prefetch is a local of each function, so it outlives the run that draws years from it
// and is gone on return, also when a read throws. The reading functions differ only in the
// analysis they feed.
GridStatistics ReadGridStatistics(const std::string& dataDir, Period years, const YearStarted& started) {
    YearPrefetch prefetch(dataDir, years.First, years.Last, DefaultReadsAhead());
    return GridStatisticsOf(years.First, years.Last, prefetch.Source(started));
}

RegionRun ReadRegionRun(const std::string& dataDir, const Region& region, Period years, const YearStarted& started) {
    YearPrefetch prefetch(dataDir, years.First, years.Last, DefaultReadsAhead());
    return RunRegion(region, years.First, years.Last, prefetch.Source(started));
}

std::vector<YearSums> ReadCellSums(const std::string& dataDir, int lat, int lon, Period years,
                                   const YearStarted& started) {
    YearPrefetch prefetch(dataDir, years.First, years.Last, DefaultReadsAhead());
    return RunCellSums(lat, lon, years.First, years.Last, prefetch.Source(started));
}

std::vector<PlaceTrends> ReadGridTrends(const std::string& dataDir, Period years, const YearStarted& started) {
    YearPrefetch prefetch(dataDir, years.First, years.Last, DefaultReadsAhead());
    // The sums of all years are complete before fitting begins, so the fit threads start only
    // after the last grid is read.
    return GridTrends(RunGridSums(years.First, years.Last, prefetch.Source(started)), DefaultFitThreads());
}

std::vector<CellChange> ReadPeriodComparison(const std::string& dataDir, Period a, Period b,
                                             const YearStarted& started) {
    // Each period has its own prefetch, so a year in both is read and reported twice.
    const GridStatistics first = ReadGridStatistics(dataDir, a, started);
    const GridStatistics second = ReadGridStatistics(dataDir, b, started);
    return ComparePeriods(first, second);
}

}  // namespace cie
