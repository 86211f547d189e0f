// SPDX-License-Identifier: GPL-3.0-or-later
// The trends of a NetCDF data set on the year files' grid read a slab of
// days at a time against those of the year grids, bit for bit: every cell's
// against GridTrends over a GridClimate (trend of the whole grid), one
// cell's alone against the cell's own climate (trend --lat --lon), under
// several rules, slab sizes, thread counts, bands of latitudes and spans, the
// span also running past the data set's years.
// Usage: streamed_trends_check FILE.nc FIRST LAST (the file's years).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/grid_analyses.h"
#include "engine/grid_climate.h"
#include "engine/grid_climatology.h"
#include "engine/netcdf_years.h"
#include "engine/region_climate.h"
#include "engine/streamed_trends.h"
#include "engine/year_reader.h"
#include "engine/year_source.h"
#include "tests/netcdf_source/streamed_check.h"

namespace {

using namespace cie;

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
bool SameBits(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || SameBits(*a, *b);
}

bool SameFigures(const TrendFigures& a, const TrendFigures& b) {
    return a.Values == b.Values && SameBits(a.MeanYear, b.MeanYear) && SameBits(a.Mean, b.Mean) &&
           SameBits(a.Slope, b.Slope) && SameBits(a.SlopeLow, b.SlopeLow) && SameBits(a.SlopeHigh, b.SlopeHigh) &&
           SameBits(a.TheilSen, b.TheilSen) && SameBits(a.TheilSenLow, b.TheilSenLow) &&
           SameBits(a.TheilSenHigh, b.TheilSenHigh) && a.Kendall.Values == b.Kendall.Values &&
           SameBits(a.Kendall.S, b.Kendall.S) && SameBits(a.Kendall.Variance, b.Kendall.Variance) &&
           a.Kendall.Ties == b.Kendall.Ties && SameBits(a.MannKendallP, b.MannKendallP);
}

// How many of the months and years differ; the first few are told. `held`
// counts the slopes with a value, so that a run of all-empty cannot pass.
int Differences(const PlaceTrends& want, const PlaceTrends& got, const std::string& what, int& held, int& told) {
    int differ = 0;
    for (int m = 0; m <= 12; ++m) {
        const TrendFigures& a = m == 0 ? want.Annual : want.Month[m];
        const TrendFigures& b = m == 0 ? got.Annual : got.Month[m];
        if (a.Slope) ++held;
        if (SameFigures(a, b)) continue;
        ++differ;
        if (told++ < 5)
            std::cerr << what << ": month " << m << ": " << b.Values << " values, slope " << b.Slope.value_or(-1)
                      << " (want " << a.Values << ", " << a.Slope.value_or(-1) << ")\n";
    }
    if (!SameBits(want.SeasonalKendallP, got.SeasonalKendallP)) ++differ;
    return differ;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<StreamedCheckArguments> arguments =
        StreamedCheckArgumentsOf(argc, argv, "streamed_trends_check");
    if (!arguments) return 2;
    const std::int32_t first = arguments->First, last = arguments->Last;
    try {
        const StreamedCheckFile file(arguments->File);
        const CfGridSource& source = file.Source;
        const YearGridSource& grids = file.Grids;

        ClimateRules noNight;
        noNight.PolarNight = false;
        ClimateRules strict;
        strict.MaxMissingDays = 0;
        strict.MaxMissingRun = 0;
        ClimateRules corrected;
        corrected.Serial = SerialCorrelation::HamedRao;
        const struct {
            const char* Name;
            ClimateRules Rules;
        } rules[] = {{"default rules", ClimateRules{}},
                     {"no polar night", noNight},
                     {"strict", strict},
                     {"serial correction", corrected}};
        const YearSpan spans[] = {{first, last}, {first - 1, last + 1}};
        // Cells at 50, 60 and 70 N, where the gaps are, and one at the grid's corner.
        const GridCell cells[] = {{50, 0}, {60, 10}, {70, -25}, {80, 35}};

        int failures = 0, held = 0, runs = 0, told = 0;
        for (const auto& r : rules) {
            for (const YearSpan span : spans) {
                const std::vector<PlaceTrends> want = GridTrends(GridClimateOf(span, grids, r.Rules, 2), 2);
                const std::string named =
                    std::string(r.Name) + ", " + std::to_string(span.First) + "-" + std::to_string(span.Last);
                for (const std::size_t slab : {std::size_t{7}, kSlabDays}) {
                    for (const int threads : {1, 3}) {
                        if (slab != kSlabDays && threads != 1) continue;
                        // Bands of the whole grid, of one row, and of a few
                        // rows (about 4 here) that do not divide the grid's 50.
                        for (const std::size_t band : {kBandBytes, std::size_t{1}, std::size_t{2'000'000}}) {
                            const std::string what = named + ", slabs of " + std::to_string(slab) + ", " +
                                                     std::to_string(threads) + " threads, bands of " +
                                                     std::to_string(band) + " bytes";
                            const std::vector<PlaceTrends> got =
                                StreamedTrends(SlabsOf(source), span, r.Rules, slab, threads, {}, std::nullopt, band);
                            int differ = got.size() == want.size() ? 0 : 1;
                            for (std::size_t c = 0; differ == 0 && c < want.size(); ++c)
                                differ +=
                                    Differences(want[c], got[c], what + ", cell " + std::to_string(c), held, told);
                            failures += differ != 0;
                            ++runs;
                        }
                    }
                }
                for (const GridCell cell : cells) {
                    const auto at = static_cast<std::size_t>(GridCellIndex(cell.Lat, cell.Lon));
                    const std::string what =
                        named + ", cell " + std::to_string(cell.Lat) + " N " + std::to_string(cell.Lon) + " E alone";
                    const std::vector<PlaceTrends> got =
                        StreamedTrends(SlabsOf(source), span, r.Rules, kSlabDays, 3, {}, at);
                    TrendScratch scratch;
                    const PlaceTrends own =
                        TrendsOfYears(CellClimateOf(cell, span, grids, r.Rules).Yearly, scratch, r.Rules.Serial);
                    failures += (got.size() != 1 || Differences(own, got.front(), what, held, told) != 0 ||
                                 Differences(want[at], got.front(), what + " (grid)", held, told) != 0);
                    ++runs;
                }
            }
        }
        if (held == 0) {
            std::cerr << "no slope with a value in any run: the comparison shows nothing\n";
            return 1;
        }
        std::cout << runs << " runs, " << failures << " differ\n";
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
