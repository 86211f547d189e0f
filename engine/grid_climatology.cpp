// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_climatology.h"

#include "engine/year_file.h"

namespace cie {

namespace {

// The running figures of every cell, field by field (cell index fastest), so
// that one day's slab of 3050 doses adds in a loop the compiler vectorises.
struct CellColumns {
    std::vector<std::int32_t> TotalCount, MonthCount, MonthYears;  // month figures: [(m - 1) * kCells + c]
    std::vector<double> TotalSum, MonthSum;
    std::vector<float> TotalMax, TotalMin, MonthMax, MonthMin;

    explicit CellColumns(const std::vector<StatisticsRecord>& cells) {
        for (const StatisticsRecord& s : cells) {
            TotalCount.push_back(s.TotalCount);
            TotalSum.push_back(s.TotalSum);
            TotalMax.push_back(s.TotalMax);
            TotalMin.push_back(s.TotalMin);
        }
        for (int m = 1; m <= kMonths; ++m) {
            for (const StatisticsRecord& s : cells) {
                MonthCount.push_back(s.MonthCount[m]);
                MonthYears.push_back(s.MonthYears[m]);
                MonthSum.push_back(s.MonthSum[m]);
                MonthMax.push_back(s.MonthMax[m]);
                MonthMin.push_back(s.MonthMin[m]);
            }
        }
    }

    void StoreInto(std::vector<StatisticsRecord>& cells) const {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            StatisticsRecord& s = cells[c];
            s.TotalCount = TotalCount[c];
            s.TotalSum = TotalSum[c];
            s.TotalMax = TotalMax[c];
            s.TotalMin = TotalMin[c];
            for (int m = 1; m <= kMonths; ++m) {
                const std::size_t at = static_cast<std::size_t>(m - 1) * cells.size() + c;
                s.MonthCount[m] = MonthCount[at];
                s.MonthYears[m] = MonthYears[at];
                s.MonthSum[m] = MonthSum[at];
                s.MonthMax[m] = MonthMax[at];
                s.MonthMin[m] = MonthMin[at];
            }
        }
    }
};

// AddValidDose for every cell of one day, without branches: an invalid dose
// adds +0.0 to a sum of positive doses (which leaves it as it is) and 0 to
// the counts, and keeps the minimum and maximum. This file is compiled with
// -fno-trapping-math (no code of ours enables floating-point traps), which
// lets the compiler turn the selections into vector blends.
// The arrays are distinct: GCC makes use of that only for parameters.
[[gnu::target_clones("avx512f", "avx2", "default")]] void AddDay(
    const float* __restrict slab, std::int32_t dayOne, std::int32_t* __restrict totalCount,
    std::int32_t* __restrict monthCount, std::int32_t* __restrict monthYears, double* __restrict totalSum,
    double* __restrict monthSum, float* __restrict totalMax, float* __restrict totalMin, float* __restrict monthMax,
    float* __restrict monthMin) {
    for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
        const float v = slab[c];
        const bool valid = v > 0.0f;
        const std::int32_t one = valid ? 1 : 0;
        const double add = valid ? static_cast<double>(v) : 0.0;
        monthYears[c] += one & dayOne;
        totalCount[c] += one;
        monthCount[c] += one;
        totalSum[c] += add;
        monthSum[c] += add;
        totalMax[c] = (valid & (v > totalMax[c])) ? v : totalMax[c];
        monthMax[c] = (valid & (v > monthMax[c])) ? v : monthMax[c];
        totalMin[c] = (valid & (v < totalMin[c])) ? v : totalMin[c];
        monthMin[c] = (valid & (v < monthMin[c])) ? v : monthMin[c];
    }
}

void AddDay(CellColumns& k, const float* slab, int m, bool firstOfMonth) {
    const std::size_t base = static_cast<std::size_t>(m - 1) * kCells;
    AddDay(slab, firstOfMonth ? 1 : 0, k.TotalCount.data(), k.MonthCount.data() + base, k.MonthYears.data() + base,
           k.TotalSum.data(), k.MonthSum.data() + base, k.TotalMax.data(), k.TotalMin.data(), k.MonthMax.data() + base,
           k.MonthMin.data() + base);
}

}  // namespace

void AccumulateGrid(const YearGridArray& grid, std::vector<StatisticsRecord>& cells) {
    // Walking the grid in storage order keeps the reads sequential; each
    // cell still sees its doses month 1..12, day 1..31, so its additions run
    // in the order AccumulateLocation makes them and the sums agree bit for bit.
    CellColumns columns(cells);
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= kDays; ++d) AddDay(columns, &grid[m - 1][d - 1][0][0], m, d == 1);
    columns.StoreInto(cells);
}

GridStatistics ComputeGridStatistics(YearReader& reader, std::int32_t firstYear, std::int32_t lastYear,
                                     const YearStarted& yearStarted) {
    GridStatistics stats;
    stats.FirstYear = firstYear;
    stats.LastYear = lastYear;
    stats.Cells.resize(static_cast<std::size_t>(kCells));
    for (StatisticsRecord& s : stats.Cells) {
        ResetRun(s);
        // In 64 bits so that no span of 32-bit years overflows on the way.
        s.YearCount = static_cast<std::int32_t>(std::int64_t{lastYear} - firstYear + 1);
    }
    const Progress noProgress = [](int) {};
    for (std::int64_t y = firstYear; y <= lastYear; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        if (yearStarted) yearStarted(year);
        ReadYearFile(reader, year, noProgress);
        AccumulateGrid(reader.Grid(), stats.Cells);
    }
    for (StatisticsRecord& s : stats.Cells) FinishStatistics(s);
    return stats;
}

}  // namespace cie
