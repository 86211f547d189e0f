// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics table's figures of a NetCDF data set on the year files'
// grid read a slab of days and a band of latitudes at a time (grid-stats
// on another grid) against those of the year grids (GridStatisticsOf),
// bit for bit, record by record: under several slab sizes, bands of the
// whole grid, of one row and of a few, 1 and 3 threads, and spans, the span
// also running past the data set's years on both sides.
// Usage: streamed_statistics_check FILE.nc FIRST LAST (the file's years).
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/grid_climatology.h"
#include "engine/streamed_statistics.h"
#include "tests/netcdf_source/streamed_check.h"

namespace {

using namespace cie;

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameRecord(const StatisticsRecord& a, const StatisticsRecord& b) {
    bool same = a.TotalCount == b.TotalCount && SameBits(a.TotalSum, b.TotalSum) && SameBits(a.TotalAvg, b.TotalAvg) &&
                SameBits(a.TotalMax, b.TotalMax) && SameBits(a.TotalMin, b.TotalMin) && a.YearCount == b.YearCount;
    for (int m = 1; m <= kMonths; ++m)
        same = same && a.MonthCount[m] == b.MonthCount[m] && a.MonthYears[m] == b.MonthYears[m] &&
               SameBits(a.MonthSum[m], b.MonthSum[m]) && SameBits(a.MonthAvg[m], b.MonthAvg[m]) &&
               SameBits(a.MonthMax[m], b.MonthMax[m]) && SameBits(a.MonthMin[m], b.MonthMin[m]);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<StreamedCheckArguments> arguments =
        StreamedCheckArgumentsOf(argc, argv, "streamed_statistics_check");
    if (!arguments) return 2;
    const std::int32_t first = arguments->First, last = arguments->Last;
    try {
        const StreamedCheckFile file(arguments->File);
        const DaySlabs series = SlabsOf(file.Source);
        const YearSpan spans[] = {{first, last}, {first + 1, last}, {first - 1, last + 2}};
        int failures = 0, runs = 0, counted = 0;
        for (const YearSpan span : spans) {
            const GridStatistics want = GridStatisticsOf(span, file.Grids);
            for (const std::size_t slab : {std::size_t{1}, std::size_t{7}, kSlabDays, std::size_t{400}}) {
                for (const std::size_t band : {kBandBytes, std::size_t{1}, std::size_t{500'000}}) {
                    for (const int threads : {1, 3}) {
                        // One span is enough to show the slab size does not matter.
                        if (slab != kSlabDays && span != spans[0]) continue;
                        const std::string what = std::to_string(span.First) + "-" + std::to_string(span.Last) +
                                                 ", slabs of " + std::to_string(slab) + ", bands of " +
                                                 std::to_string(band) + " bytes, " + std::to_string(threads) +
                                                 " threads";
                        std::vector<StatisticsRecord> got(series.Cells());
                        std::size_t bands = 0;
                        StreamedStatisticsBands(
                            series, span, slab, threads, {}, band,
                            [&](std::size_t firstRow, std::size_t rows, std::span<const StatisticsRecord> cells) {
                                ++bands;
                                for (std::size_t column = 0; column < series.Columns; ++column)
                                    for (std::size_t r = 0; r < rows; ++r)
                                        got[column * series.Rows + firstRow + r] = cells[column * rows + r];
                            });
                        int differ = 0;
                        for (std::size_t c = 0; c < got.size(); ++c) {
                            if (want.Cells[c].TotalCount > 0) ++counted;
                            if (SameRecord(want.Cells[c], got[c])) continue;
                            if (differ++ < 3)
                                std::cerr << what << ": cell " << c << ": span sum " << got[c].TotalSum << " (want "
                                          << want.Cells[c].TotalSum << "), count " << got[c].TotalCount << " (want "
                                          << want.Cells[c].TotalCount << ")\n";
                        }
                        if (band != kBandBytes && bands < 2) {
                            std::cerr << what << ": " << bands << " band, not several\n";
                            ++differ;
                        }
                        failures += differ != 0;
                        ++runs;
                    }
                }
            }
        }
        if (counted == 0) {
            std::cerr << "no cell with a dose in any run: the comparison shows nothing\n";
            return 1;
        }
        std::cout << runs << " runs, " << failures << " differ\n";
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
