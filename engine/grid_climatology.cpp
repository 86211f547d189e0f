// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_climatology.h"

#include "engine/grid_day.h"

namespace cie {

// Records are split into one array per figure, years of doses are added to the arrays, and the
// figures are then copied back. The arrays are tied to the records by position alone, so the same
// cells must go in and come out in the same order. AccumulateGrid makes this round trip for one
// year, whereas GridStatisticsOf keeps the arrays through the whole span and finishes the records
// once, after the last year.
GridColumns::GridColumns(const std::vector<StatisticsRecord>& cells) {
    for (const StatisticsRecord& s : cells) {
        TotalCount_.push_back(s.TotalCount);
        TotalSum_.push_back(s.TotalSum);
        TotalMax_.push_back(s.TotalMax);
        TotalMin_.push_back(s.TotalMin);
    }
    // The month is the outer loop because the pushes fix the layout: January of every cell, then
    // February of every cell.
    for (int m = 1; m <= kMonths; ++m) {
        for (const StatisticsRecord& s : cells) {
            MonthCount_.push_back(s.MonthCount[m]);
            MonthYears_.push_back(s.MonthYears[m]);
            MonthSum_.push_back(s.MonthSum[m]);
            MonthMax_.push_back(s.MonthMax[m]);
            MonthMin_.push_back(s.MonthMin[m]);
        }
    }
}

void GridColumns::AddYear(const YearGridArray& grid) {
    // Walking the grid in storage order keeps the reads sequential; each
    // cell still sees its doses month 1..12, day 1..31, so its additions run
    // in the order AccumulateLocation makes them and the sums agree bit for bit.
    // Every path's kernel gives the same bits (engine/kernels/grid_day.h).
    const kernels::GridDayKernel addDay = GridDayKernelOf(DefaultCpuPath());
    const std::size_t cells = TotalCount_.size();
    for (int m = 1; m <= kMonths; ++m) {
        // With 3050 cells, March starts at 2 * 3050 = 6100. The total columns take no offset, as
        // every month adds to the same ones.
        const std::size_t base = static_cast<std::size_t>(m - 1) * cells;
        const kernels::MonthColumns month{TotalCount_.data(), MonthCount_.data() + base, MonthYears_.data() + base,
                                          TotalSum_.data(),   MonthSum_.data() + base,   TotalMax_.data(),
                                          TotalMin_.data(),   MonthMax_.data() + base,   MonthMin_.data() + base};
        // The kernel is given no cell count, so the columns must hold a full day's slab of cells.
        // The middle argument is 1 on day 1 alone and so sums to one per month.
        for (int d = 1; d <= kDays; ++d) addDay(&grid[m - 1][d - 1][0][0], d == 1 ? 1 : 0, month);
    }
}

void GridColumns::StoreInto(std::vector<StatisticsRecord>& cells) const {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        StatisticsRecord& s = cells[c];
        s.TotalCount = TotalCount_[c];
        s.TotalSum = TotalSum_[c];
        s.TotalMax = TotalMax_[c];
        s.TotalMin = TotalMin_[c];
        for (int m = 1; m <= kMonths; ++m) {
            const std::size_t at = static_cast<std::size_t>(m - 1) * cells.size() + c;
            s.MonthCount[m] = MonthCount_[at];
            s.MonthYears[m] = MonthYears_[at];
            s.MonthSum[m] = MonthSum_[at];
            s.MonthMax[m] = MonthMax_[at];
            s.MonthMin[m] = MonthMin_[at];
        }
    }
}

void AccumulateGrid(const YearGridArray& grid, std::vector<StatisticsRecord>& cells) {
    GridColumns columns(cells);
    columns.AddYear(grid);
    columns.StoreInto(cells);
}

GridStatistics GridStatisticsOf(YearSpan years, const YearGridSource& source) {
    GridStatistics stats;
    stats.FirstYear = years.First;
    stats.LastYear = years.Last;
    stats.Cells.assign(static_cast<std::size_t>(kCells), StartOfRun(YearsInSpan(years.First, years.Last)));
    GridColumns columns(stats.Cells);
    // The 64-bit counter can step past the largest 32-bit year, so the loop still ends there.
    for (std::int64_t y = years.First; y <= years.Last; ++y) columns.AddYear(source(static_cast<std::int32_t>(y)));
    columns.StoreInto(stats.Cells);
    for (StatisticsRecord& s : stats.Cells) FinishStatistics(s);
    return stats;
}

GridStatistics ComputeGridStatistics(YearReader& reader, YearSpan years, const YearStarted& yearStarted) {
    return GridStatisticsOf(years, ReaderYears(reader, yearStarted));
}

}  // namespace cie
