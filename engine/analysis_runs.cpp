// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/analysis_runs.h"

#include "text/calendar.h"

namespace cie {

namespace {

StatisticsRecord FreshRecord(std::int32_t yearCount) {
    StatisticsRecord s;
    ResetRun(s);
    s.YearCount = yearCount;
    return s;
}

}  // namespace

RegionRun RunRegion(const Region& region, std::int32_t firstYear, std::int32_t lastYear, const YearGridSource& source) {
    RegionRun run;
    run.Statistics = FreshRecord(static_cast<std::int32_t>(std::int64_t{lastYear} - firstYear + 1));
    for (std::int64_t y = firstYear; y <= lastYear; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        const YearGridArray& grid = source(year);
        AccumulateRegion(run.Statistics, grid, region);
        StatisticsRecord oneYear = FreshRecord(1);
        AccumulateRegion(oneYear, grid, region);
        run.Sums.push_back(SumsOfYear(year, oneYear));
        for (int m = 1; m <= kMonths; ++m)
            for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d)
                run.Days.push_back({year, m, d, RegionDailyDose(grid, region, m, d)});
    }
    FinishStatistics(run.Statistics);
    return run;
}

std::vector<YearSums> RunCellSums(int lat, int lon, std::int32_t firstYear, std::int32_t lastYear,
                                  const YearGridSource& source) {
    // A cell is the region of one cell: its weighted mean is its own dose.
    const Region cell{lat, lat, lon, lon};
    std::vector<YearSums> sums;
    for (std::int64_t y = firstYear; y <= lastYear; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        StatisticsRecord oneYear = FreshRecord(1);
        AccumulateRegion(oneYear, source(year), cell);
        sums.push_back(SumsOfYear(year, oneYear));
    }
    return sums;
}

std::vector<std::vector<YearSums>> RunGridSums(std::int32_t firstYear, std::int32_t lastYear, const YearGridSource& source) {
    std::vector<std::vector<YearSums>> cellSums(static_cast<std::size_t>(kCells));
    std::vector<StatisticsRecord> cells(static_cast<std::size_t>(kCells));
    for (std::int64_t y = firstYear; y <= lastYear; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        const StatisticsRecord fresh = FreshRecord(1);
        std::fill(cells.begin(), cells.end(), fresh);
        AccumulateGrid(source(year), cells);
        for (std::size_t c = 0; c < cells.size(); ++c) cellSums[c].push_back(SumsOfYear(year, cells[c]));
    }
    return cellSums;
}

std::vector<PlaceTrends> GridTrends(const std::vector<std::vector<YearSums>>& cellSums) {
    std::vector<PlaceTrends> trends;
    trends.reserve(cellSums.size());
    for (const std::vector<YearSums>& sums : cellSums) trends.push_back(TrendsOfSums(sums));
    return trends;
}

}  // namespace cie
