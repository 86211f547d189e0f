// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_commands.h"

#include "cli/missing_year_note.h"
#include "engine/year_prefetch.h"

namespace cie::cli {

namespace {

// Notes a missing year file, then tells `yearStarted`.
YearStarted Noting(const std::string& dataDir, std::ostream& err, const YearStarted& yearStarted) {
    return [&dataDir, &err, yearStarted](std::int32_t year) {
        NoteMissingYearFile(dataDir, year, err);
        if (yearStarted) yearStarted(year);
    };
}

}  // namespace

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err,
                        const YearStarted& yearStarted) {
    YearPrefetch years(dataDir, span.First, span.Last, DefaultReadsAhead());
    return RunRegion(region, span.First, span.Last, years.Source(Noting(dataDir, err, yearStarted)));
}

std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err,
                                      const YearStarted& yearStarted) {
    YearPrefetch years(dataDir, span.First, span.Last, DefaultReadsAhead());
    return RunCellSums(lat, lon, span.First, span.Last, years.Source(Noting(dataDir, err, yearStarted)));
}

std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err,
                                           const YearStarted& yearStarted) {
    YearPrefetch years(dataDir, span.First, span.Last, DefaultReadsAhead());
    return GridTrends(RunGridSums(span.First, span.Last, years.Source(Noting(dataDir, err, yearStarted))),
                      DefaultFitThreads());
}

std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err,
                                          const YearStarted& yearStarted) {
    const YearStarted note = Noting(dataDir, err, yearStarted);
    const auto statistics = [&](YearSpan span) {
        YearPrefetch years(dataDir, span.First, span.Last, DefaultReadsAhead());
        return GridStatisticsOf(span.First, span.Last, years.Source(note));
    };
    const GridStatistics first = statistics(a);
    const GridStatistics second = statistics(b);
    return ComparePeriods(first, second);
}

}  // namespace cie::cli
