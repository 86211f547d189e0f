// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/analysis_runs.h"

#include <algorithm>
#include <future>
#include <thread>

#include "engine/grid_climatology.h"
#include "text/calendar.h"

namespace cie {

// Turns a span of years into statistics, yearly sums and trends by asking the source for one
// year's grid at a time and adding it to running records. A region keeps one record for the whole
// span beside a fresh one for each year, while a grid run keeps columns that are refilled every
// year. The yearly sums of all cells then go to GridTrends, which splits the fitting over threads.
// A span whose last year precedes its first runs no loop and reads no grid.
RegionStatistics RegionStatisticsOf(const Region& region, YearSpan years, const YearGridSource& source) {
    RegionStatistics run;
    run.Statistics = StartOfRun(YearsInSpan(years.First, years.Last));
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        const YearGridArray& grid = source(year);
        AccumulateRegion(run.Statistics, grid, region);
        StatisticsRecord oneYear = StartOfRun(1);
        AccumulateRegion(oneYear, grid, region);
        run.Sums.push_back(SumsOfYear(year, oneYear));
        for (int m = 1; m <= kMonths; ++m)
            for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d)
                run.Days.push_back({year, m, d, RegionDailyDose(grid, region, m, d)});
    }
    FinishStatistics(run.Statistics);
    return run;
}

std::vector<YearSums> CellSumsOf(GridCell cell, YearSpan years, const YearGridSource& source) {
    // A cell is the region of one cell: its weighted mean is its own dose.
    const Region box{cell.Lat, cell.Lat, cell.Lon, cell.Lon};
    std::vector<YearSums> sums;
    // The counter is 64 bits wide so that stepping past the largest 32-bit year cannot overflow.
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        StatisticsRecord oneYear = StartOfRun(1);
        AccumulateRegion(oneYear, source(year), box);
        sums.push_back(SumsOfYear(year, oneYear));
    }
    return sums;
}

std::vector<std::vector<YearSums>> GridSumsOf(YearSpan years, const YearGridSource& source) {
    std::vector<std::vector<YearSums>> cellSums(static_cast<std::size_t>(kCells));
    // The columns hold one year at a time; their sums are the ones SumsOfYear
    // takes from a cell's own run.
    const StatisticsRecord start = StartOfRun(1);
    GridColumns columns(static_cast<std::size_t>(kCells), start);
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        // Starts the columns afresh, or the sums of this year would still hold the years before
        // it.
        columns.Fill(start);
        columns.AddYear(source(year));
        for (std::size_t c = 0; c < cellSums.size(); ++c) cellSums[c].push_back(columns.Sums(year, c));
    }
    return cellSums;
}

// hardware_concurrency may give 0 when the count is unknown; that becomes one thread.
int DefaultFitThreads() { return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)); }

std::vector<PlaceTrends> GridTrends(const std::vector<std::vector<YearSums>>& cellSums, int threads) {
    std::vector<PlaceTrends> trends(cellSums.size());
    const std::size_t parts = static_cast<std::size_t>(std::max(threads, 1));
    const auto fit = [&](std::size_t part) {
        TrendScratch scratch;
        // Part p takes cells p, p + parts and so on: with 4 parts, part 1 fits cells 1, 5, 9. No
        // two parts write the same element and the vector is already at full size, so no lock is
        // needed.
        for (std::size_t c = part; c < cellSums.size(); c += parts) trends[c] = TrendsOfSums(cellSums[c], scratch);
    };
    std::vector<std::future<void>> running;
    for (std::size_t part = 1; part < parts; ++part) running.push_back(std::async(std::launch::async, fit, part));
    fit(0);
    // get waits for each part and rethrows what its fit threw.
    for (std::future<void>& r : running) r.get();
    return trends;
}

}  // namespace cie
