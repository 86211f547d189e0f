// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_trends.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/parts.h"

namespace cie {

namespace {

// A cell's year as 13 doubles: the months' sums (index m - 1) and the
// annual sum (index 12), NaN where the rules give none.
constexpr std::size_t kSums = 13;

// Packs a year into a fixed stretch of doubles; NaN marks a missing sum, and Held turns it back
// into an empty optional.
void Store(const YearValues& y, double* sums) {
    const YearSums s = SumsOf(y);
    for (int m = 1; m <= 12; ++m) sums[m - 1] = s.Month[m].value_or(std::numeric_limits<double>::quiet_NaN());
    sums[12] = s.Annual.value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<double> Held(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }

std::size_t YearsOf(YearSpan years) {
    // The subtraction is done in 64 bits, so a span across the whole 32-bit range does not
    // overflow. A reversed span has 0 years.
    return years.First <= years.Last ? static_cast<std::size_t>(std::int64_t{years.Last} - years.First) + 1 : 0;
}

// The trends of the rows `within`, `rowsPerBand` at a time, each band to `band`.
void TrendsOfRows(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                  const std::function<void(std::int32_t year)>& yearStarted, RowBand within, std::size_t rowsPerBand,
                  const TrendBand& band) {
    const std::size_t spanYears = YearsOf(years);
    // The band's sums, [column * rows + row - first row][year][13]: a cell's
    // series together for its fit. Every cell's every year is stored before
    // the band is fitted.
    std::vector<double> sums(rowsPerBand * series.Columns * spanYears * kSums,
                             std::numeric_limits<double>::quiet_NaN());
    std::vector<PlaceTrends> trends;
    const std::size_t end = within.FirstRow + within.Rows;
    StreamedYearBands(
        series, years, rules, slabDays, threads, yearStarted,
        [&](std::size_t cell, const YearValues& y) {
            const std::size_t row = cell % series.Rows;
            // First row of the band that holds this row, counted from within.FirstRow: with bands
            // of 4 from row 0, row 9 belongs to the band starting at 8.
            const std::size_t first = within.FirstRow + (row - within.FirstRow) / rowsPerBand * rowsPerBand;
            // The stride is the band's real height, which is smaller for a last, partial band.
            // With 10 rows in bands of 4, column 3 of row 9 lands at 3 * 2 + 9 - 8 = 7, matching
            // the layout the receiver is promised.
            const std::size_t at = (cell / series.Rows) * std::min(rowsPerBand, end - first) + row - first;
            Store(y, sums.data() + (at * spanYears + static_cast<std::size_t>(y.Year - years.First)) * kSums);
        },
        within, rowsPerBand,
        [&](RowBand done) {
            const std::size_t cells = done.Rows * series.Columns;
            trends.assign(cells, PlaceTrends{});
            const int parts = std::max(threads, 1);
            RunInParts(parts, [&](int part) {
                // One per part, because fits write to it and threads must not share it; its
                // buffers and t quantiles are reused from cell to cell.
                TrendScratch scratch;
                std::vector<YearSums> cellYears(spanYears);
                // Cells are dealt out in turn: with 4 parts, part 1 takes 1, 5, 9 and so on. Each
                // cell belongs to one part, so the writes to trends never meet.
                for (auto c = static_cast<std::size_t>(part); c < cells; c += static_cast<std::size_t>(parts)) {
                    for (std::size_t i = 0; i < spanYears; ++i) {
                        const double* s = sums.data() + (c * spanYears + i) * kSums;
                        YearSums& y = cellYears[i];
                        // The year is rebuilt from the position, so years without any sums still
                        // keep their place in the series given to the fit.
                        y.Year = years.First + static_cast<std::int32_t>(i);
                        for (int m = 1; m <= 12; ++m) y.Month[m] = Held(s[m - 1]);
                        y.Annual = Held(s[12]);
                    }
                    trends[c] = TrendsOfSums(cellYears, scratch, rules.Serial);
                }
            });
            // Runs after the parts are done. The vector is refilled for the next band, so the span
            // passed here must not be kept.
            band(done.FirstRow, done.Rows, trends);
        });
}

}  // namespace

// For 30 years the sums take 30 * 13 * 8 = 3120 bytes, to which the finished trends are added.
std::size_t TrendBytesPerCell(YearSpan years) { return YearsOf(years) * kSums * sizeof(double) + sizeof(PlaceTrends); }

void StreamedTrendBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                        int threads, const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                        const TrendBand& band) {
    TrendsOfRows(series, years, rules, slabDays, threads, yearStarted, RowBand{0, series.Rows},
                 RowsPerBand(series, rules, slabDays, bandBytes, TrendBytesPerCell(years)), band);
}

std::vector<PlaceTrends> StreamedTrends(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                        std::size_t slabDays, int threads,
                                        const std::function<void(std::int32_t year)>& yearStarted,
                                        std::optional<std::size_t> onlyCell, std::size_t bandBytes) {
    // Checked before the cell is split into column and row: an empty grid has no valid cell, so
    // the division by Rows below never meets 0.
    if (onlyCell && *onlyCell >= series.Cells()) throw std::out_of_range("StreamedTrends: no such cell");
    if (onlyCell) {
        // The cell's row alone: a cell's figures do not depend on the others of its band.
        const std::size_t column = *onlyCell / series.Rows, row = *onlyCell % series.Rows;
        std::vector<PlaceTrends> one(1);
        // The band is a single row high, so the index column * rows + row - firstRow comes down to
        // the column.
        TrendsOfRows(series, years, rules, slabDays, threads, yearStarted, RowBand{row, 1}, 1,
                     [&](std::size_t, std::size_t, std::span<const PlaceTrends> band) { one[0] = band[column]; });
        return one;
    }
    std::vector<PlaceTrends> trends(series.Cells());
    StreamedTrendBands(series, years, rules, slabDays, threads, yearStarted, bandBytes,
                       [&](std::size_t firstRow, std::size_t rows, std::span<const PlaceTrends> band) {
                           // Bands number cells by their own height, the result by the grid's:
                           // with 10 rows, a band of 4 from row 4 and column 2, entry 2 * 4 + 1 =
                           // 9 goes to 2 * 10 + 4 + 1 = 25.
                           for (std::size_t column = 0; column < series.Columns; ++column)
                               for (std::size_t r = 0; r < rows; ++r)
                                   trends[column * series.Rows + firstRow + r] = band[column * rows + r];
                       });
    return trends;
}

}  // namespace cie
