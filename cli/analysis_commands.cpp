// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_commands.h"

#include "cli/missing_year_note.h"

namespace cie::cli {

RegionRun ComputeRegion(const std::string& dataDir, const Region& region, YearSpan span, std::ostream& err,
                        const YearStarted& yearStarted) {
    return ReadRegionRun(dataDir, region, {span.First, span.Last}, NotingMissingYearFiles(dataDir, err, yearStarted));
}

std::vector<YearSums> ComputeCellSums(const std::string& dataDir, int lat, int lon, YearSpan span, std::ostream& err,
                                      const YearStarted& yearStarted) {
    return ReadCellSums(dataDir, lat, lon, {span.First, span.Last}, NotingMissingYearFiles(dataDir, err, yearStarted));
}

std::vector<PlaceTrends> ComputeGridTrends(const std::string& dataDir, YearSpan span, std::ostream& err,
                                           const YearStarted& yearStarted) {
    return ReadGridTrends(dataDir, {span.First, span.Last}, NotingMissingYearFiles(dataDir, err, yearStarted));
}

std::vector<CellChange> ComputeComparison(const std::string& dataDir, YearSpan a, YearSpan b, std::ostream& err,
                                          const YearStarted& yearStarted) {
    return ReadPeriodComparison(dataDir, {a.First, a.Last}, {b.First, b.Last},
                                NotingMissingYearFiles(dataDir, err, yearStarted));
}

}  // namespace cie::cli
