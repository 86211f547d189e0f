// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_comparison.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/normals.h"
#include "engine/parts.h"

namespace cie {

namespace {

// Compares two periods cell by cell as the days stream past. Each yearly value goes into a running
// tally and a slot of yearly sums, kept per cell and period. When a band of rows has had both
// periods, its cells are turned into changes in parallel and passed to the caller's callback. The
// accumulators are then sized and cleared for the following band, so values must arrive band by
// band. The whole-grid variant is a callback that copies each band into place.
std::size_t YearsOf(YearSpan span) {
    return span.First <= span.Last ? static_cast<std::size_t>(span.Last - span.First + 1) : 0;
}

// A band's running normals and yearly sums of one period, [cell] and
// [cell * years + year - first year].
struct PeriodBand {
    YearSpan Span;
    std::size_t Years = 0;
    std::vector<NormalsTally> Tallies;
    std::vector<YearlySums> Sums;
    void Reset(std::size_t cells) {
        Tallies.assign(cells, NormalsTally{});
        Sums.assign(cells * Years, YearlySums{});
    }
    void Add(std::size_t cell, const YearValues& year) {
        Tallies[cell].Add(year);
        // A cell's years lie side by side: with First 1991 and 30 years, cell 2 in 1995 goes to 2
        // * 30 + 4 = 64. The year must lie inside Span, or the index leaves the cell's stretch.
        Sums[cell * Years + static_cast<std::size_t>(year.Year - Span.First)] = YearlySumsOf(year);
    }
    // The view points into Sums, so it holds only until the next Reset.
    std::span<const YearlySums> SumsAt(std::size_t cell) const { return {Sums.data() + cell * Years, Years}; }
};

}  // namespace

std::size_t ComparisonBytesPerCell(YearSpan a, YearSpan b) {
    return (YearsOf(a) + YearsOf(b)) * sizeof(YearlySums) + 2 * sizeof(NormalsTally) + sizeof(CellChange);
}

std::size_t ComparisonRowsPerBand(const DaySlabs& series, YearSpan a, YearSpan b, const ClimateRules& rules,
                                  std::size_t slabDays, std::size_t bandBytes) {
    return RowsPerBand(series, rules, slabDays, bandBytes, ComparisonBytesPerCell(a, b));
}

void StreamedComparisonBands(const DaySlabs& series, YearSpan a, YearSpan b, const ClimateRules& rules,
                             std::size_t slabDays, int threads,
                             const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                             const ChangeBand& band) {
    if (slabDays == 0) throw std::invalid_argument("StreamedComparison: a slab of no days");
    const std::size_t rowsPerBand = ComparisonRowsPerBand(series, a, b, rules, slabDays, bandBytes);
    std::array<PeriodBand, 2> periods{PeriodBand{a, YearsOf(a), {}, {}}, PeriodBand{b, YearsOf(b), {}, {}}};
    std::vector<CellChange> changes;
    const int spanYearsA = YearsInSpan(a.First, a.Last), spanYearsB = YearsInSpan(b.First, b.Last);
    // The band being filled. The value callback below reads both by reference, so they must
    // describe the next band before its first value arrives.
    std::size_t firstRow = 0, rows = std::min(rowsPerBand, series.Rows);
    const auto reset = [&] {
        for (PeriodBand& p : periods) p.Reset(rows * series.Columns);
    };
    reset();
    const YearSpan spans[] = {a, b};
    StreamedSpanBands(
        series, spans, rules, slabDays, threads, yearStarted,
        [&](std::size_t span, std::size_t cell, const YearValues& y) {
            // From the series' cell number to the band's: with 180 rows, a band of 50 from row 100
            // and cell 310 (column 1, row 130), 1 * 50 + 130 - 100 = 80.
            periods[span].Add((cell / series.Rows) * rows + cell % series.Rows - firstRow, y);
        },
        rowsPerBand,
        [&](std::size_t doneFirst, std::size_t doneRows) {
            const std::size_t cells = doneRows * series.Columns;
            changes.assign(cells, CellChange{});
            const auto n = static_cast<std::size_t>(std::max(threads, 1));
            RunInParts(static_cast<int>(n), [&](int part) {
                const auto p = static_cast<std::size_t>(part);
                // Contiguous shares that meet without gap or overlap: 10 cells in 4 parts split at
                // 0, 2, 5, 7, 10. No two parts write the same change.
                for (std::size_t c = cells * p / n; c < cells * (p + 1) / n; ++c) {
                    const PeriodBand &pa = periods[0], &pb = periods[1];
                    changes[c] = ChangeOf(pa.SumsAt(c), pa.Tallies[c].Finish(spanYearsA, rules), pb.SumsAt(c),
                                          pb.Tallies[c].Finish(spanYearsB, rules));
                }
            });
            band(doneFirst, doneRows, changes);
            firstRow = doneFirst + doneRows;
            // The last band may be shorter: 180 rows by 50 end with 30. The inner min keeps the
            // unsigned subtraction from wrapping; 0 rows means that no band follows and nothing is
            // reset.
            rows = std::min(rowsPerBand, series.Rows - std::min(firstRow, series.Rows));
            if (rows > 0) reset();
        });
}

std::vector<CellChange> StreamedComparison(const DaySlabs& series, YearSpan a, YearSpan b, const ClimateRules& rules,
                                           std::size_t slabDays, int threads,
                                           const std::function<void(std::int32_t year)>& yearStarted,
                                           std::size_t bandBytes) {
    std::vector<CellChange> result(series.Cells());
    StreamedComparisonBands(series, a, b, rules, slabDays, threads, yearStarted, bandBytes,
                            [&](std::size_t firstRow, std::size_t rows, std::span<const CellChange> band) {
                                for (std::size_t column = 0; column < series.Columns; ++column)
                                    for (std::size_t r = 0; r < rows; ++r)
                                        result[column * series.Rows + firstRow + r] = band[column * rows + r];
                            });
    return result;
}

}  // namespace cie
