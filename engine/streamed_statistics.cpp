// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_statistics.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/parts.h"

namespace cie {

namespace {

// A band's running figures field by field, [cell] and [(month - 1) * cells
// + cell], so that a day adds in a loop the compiler vectorises.
struct Columns {
    // The Total vectors hold one entry per cell, the Month vectors twelve blocks of `cells`
    // entries, January first.
    std::vector<std::int32_t> TotalCount, MonthCount, MonthYears;
    std::vector<double> TotalSum, MonthSum;
    std::vector<float> TotalMax, TotalMin, MonthMax, MonthMin;
    void Start(std::size_t cells) {
        // Only the starting values are taken from this record, so its year count of 0 does not
        // matter; Finished supplies the real one. Month 1's values start all twelve months.
        const StatisticsRecord s = StartOfRun(0);
        TotalCount.assign(cells, s.TotalCount);
        TotalSum.assign(cells, s.TotalSum);
        TotalMax.assign(cells, s.TotalMax);
        TotalMin.assign(cells, s.TotalMin);
        const std::size_t months = cells * kMonths;
        MonthCount.assign(months, s.MonthCount[1]);
        MonthYears.assign(months, s.MonthYears[1]);
        MonthSum.assign(months, s.MonthSum[1]);
        MonthMax.assign(months, s.MonthMax[1]);
        MonthMin.assign(months, s.MonthMin[1]);
    }
};

// A day of cells [first, first + count) added as AddValidDose adds a valid
// dose: an invalid one adds +0.0 to the sums (positive or +0.0, so they keep
// their bits) and 0 to the counts, and keeps the minimum and maximum.
void AddDay(const float* doses, std::size_t cells, std::size_t first, std::size_t count, int month, bool dayOne,
            Columns& c) {
    // Start of the month's block: in a band of 100 cells, March begins at 2 * 100 = 200.
    const std::size_t base = static_cast<std::size_t>(month - 1) * cells;
    const std::int32_t one = dayOne ? 1 : 0;
    // __restrict promises the compiler that these arrays do not overlap, which holds because each
    // points into a vector of its own. Threads may share the arrays as long as their ranges of
    // cells are disjoint.
    std::int32_t* __restrict totalCount = c.TotalCount.data();
    std::int32_t* __restrict monthCount = c.MonthCount.data() + base;
    std::int32_t* __restrict monthYears = c.MonthYears.data() + base;
    double* __restrict totalSum = c.TotalSum.data();
    double* __restrict monthSum = c.MonthSum.data() + base;
    float* __restrict totalMax = c.TotalMax.data();
    float* __restrict totalMin = c.TotalMin.data();
    float* __restrict monthMax = c.MonthMax.data() + base;
    float* __restrict monthMin = c.MonthMin.data() + base;
    for (std::size_t i = first; i < first + count; ++i) {
        const float v = doses[i];
        // False for NaN as well as for zero and negative doses, so all of these count as invalid.
        const bool valid = v > 0.0f;
        const std::int32_t counted = valid ? 1 : 0;
        const double add = valid ? static_cast<double>(v) : 0.0;
        // A year counts for the month only through a valid dose on day 1; a month whose first day
        // is missing or invalid still adds its other days to the sum and count.
        monthYears[i] += counted & one;
        totalCount[i] += counted;
        monthCount[i] += counted;
        totalSum[i] += add;
        monthSum[i] += add;
        // The plain & evaluates both sides, which leaves no branch in the loop. In the minimum
        // lines below, `valid` is what keeps a zero or negative dose from becoming the minimum.
        totalMax[i] = (valid & (v > totalMax[i])) ? v : totalMax[i];
        monthMax[i] = (valid & (v > monthMax[i])) ? v : monthMax[i];
        totalMin[i] = (valid & (v < totalMin[i])) ? v : totalMin[i];
        monthMin[i] = (valid & (v < monthMin[i])) ? v : monthMin[i];
    }
}

// Gathers one cell's figures from the separate arrays into a record; `cells` must be the count the
// columns were started with, or the month blocks are misread.
StatisticsRecord Finished(const Columns& c, std::size_t cells, std::size_t at, std::int32_t yearCount) {
    StatisticsRecord s = StartOfRun(yearCount);
    s.TotalCount = c.TotalCount[at];
    s.TotalSum = c.TotalSum[at];
    s.TotalMax = c.TotalMax[at];
    s.TotalMin = c.TotalMin[at];
    for (int m = 1; m <= kMonths; ++m) {
        const std::size_t i = static_cast<std::size_t>(m - 1) * cells + at;
        s.MonthCount[m] = c.MonthCount[i];
        s.MonthYears[m] = c.MonthYears[i];
        s.MonthSum[m] = c.MonthSum[i];
        s.MonthMax[m] = c.MonthMax[i];
        s.MonthMin[m] = c.MonthMin[i];
    }
    // Comes last because it works on the record's filled-in counts and sums.
    FinishStatistics(s);
    return s;
}

// Calls work(first, count) for `parts` ranges of cells [0, cells) on threads.
template <typename Work>
void ForCellRanges(int parts, std::size_t cells, Work&& work) {
    const auto n = static_cast<std::size_t>(std::max(parts, 1));
    RunInParts(static_cast<int>(n), [&](int part) {
        // Each range ends where the next begins: 10 cells in 3 parts give 0-2, 3-5 and 6-9. With
        // more parts than cells some ranges are empty, and the work does nothing for them.
        const std::size_t first = cells * static_cast<std::size_t>(part) / n;
        work(first, cells * (static_cast<std::size_t>(part) + 1) / n - first);
    });
}

}  // namespace

std::size_t StatisticsRowsPerBand(const DaySlabs& series, std::size_t slabDays, std::size_t bandBytes,
                                  std::size_t moreBytesPerCell) {
    // An empty grid would make the row size below 0 and the division invalid.
    if (series.Rows == 0 || series.Columns == 0) return 1;
    const std::size_t perRow = (slabDays * sizeof(float) + kStatisticsBytesPerCell + moreBytesPerCell) * series.Columns;
    // At least one row is taken even when it alone exceeds the budget, so the band loop always
    // advances. With 1000 bytes and 300 a row, a band takes 3 rows.
    return std::clamp<std::size_t>(bandBytes / perRow, 1, series.Rows);
}

void StreamedStatisticsBands(const DaySlabs& series, YearSpan years, std::size_t slabDays, int threads,
                             const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                             const StatisticsBand& band, std::size_t moreBytesPerCell) {
    if (slabDays == 0) throw std::invalid_argument("StreamedStatisticsBands: a slab of no days");
    if (series.Cells() == 0) return;
    // Both searches need the days in order of year. The second starts from the first's result, so
    // a span whose First is after its Last gives an empty range, not a negative one.
    const auto firstDay = std::lower_bound(series.Days.begin(), series.Days.end(), years.First,
                                           [](const CfDate& d, std::int32_t y) { return d.Year < y; });
    const auto lastDay = std::upper_bound(firstDay, series.Days.end(), years.Last,
                                          [](std::int32_t y, const CfDate& d) { return y < d.Year; });
    const auto begin = static_cast<std::size_t>(firstDay - series.Days.begin());
    const auto end = static_cast<std::size_t>(lastDay - series.Days.begin());
    const std::int32_t yearCount = YearsInSpan(years.First, years.Last);
    const std::size_t rowsPerBand = StatisticsRowsPerBand(series, slabDays, bandBytes, moreBytesPerCell);
    Columns columns;
    std::vector<float> slab;
    std::vector<StatisticsRecord> records;
    for (std::size_t firstRow = 0; firstRow < series.Rows; firstRow += rowsPerBand) {
        const std::size_t rows = std::min(rowsPerBand, series.Rows - firstRow);
        const std::size_t cells = rows * series.Columns;
        // Clears what the previous band left and fits the arrays to this band, which may be
        // shorter if it is the last.
        columns.Start(cells);
        slab.resize(slabDays * cells);
        // Years run First..Last whether the series holds them or not.
        std::int64_t told = std::int64_t{years.First} - 1;
        // Tells each year once, in order, gaps included. The 64-bit counter lets First - 1 go
        // below the smallest 32-bit year.
        const auto tellUpTo = [&](std::int64_t year) {
            for (; told < year; ++told)
                if (yearStarted) yearStarted(static_cast<std::int32_t>(told + 1));
        };
        for (std::size_t start = begin; start < end; start += slabDays) {
            const std::size_t count = std::min(slabDays, end - start);
            series.Read(start, count, firstRow, rows, std::span<float>(slab.data(), count * cells));
            tellUpTo(series.Days[start].Year);
            // Each thread takes its own cells through all the slab's days, so no two write the
            // same entry, and a cell's doses are added in day order whatever the number of
            // threads; the rounding of its sums is therefore the same.
            ForCellRanges(threads, cells, [&](std::size_t first, std::size_t n) {
                for (std::size_t d = 0; d < count; ++d) {
                    const CfDate& date = series.Days[start + d];
                    AddDay(slab.data() + d * cells, cells, first, n, date.Month, date.Day == 1, columns);
                }
            });
            // Years that begin inside the slab are told only after it has been added: for a slab
            // from December 2001 to January 2003, 2001 is told before the adding, 2002 and 2003
            // here.
            tellUpTo(series.Days[start + count - 1].Year);
        }
        // Covers the years after the series' last day, and the whole span if it has no days in it.
        tellUpTo(years.Last);
        records.resize(cells);
        ForCellRanges(threads, cells, [&](std::size_t first, std::size_t n) {
            for (std::size_t c = first; c < first + n; ++c) records[c] = Finished(columns, cells, c, yearCount);
        });
        // The records are overwritten by the next band, so the receiver must copy what it wants to
        // keep.
        band(firstRow, rows, records);
    }
}

}  // namespace cie
