// SPDX-License-Identifier: GPL-3.0-or-later
// The normals of a NetCDF data set on the year files' grid read a slab of
// days at a time against those of the year grids (GridNormals over a
// GridClimate), bit for bit: under several rules, slab sizes and spans,
// the span also running past the data set's years on both sides.
// Usage: streamed_normals_check FILE.nc FIRST LAST (the file's years).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/grid_climate.h"
#include "engine/netcdf_years.h"
#include "engine/streamed_climate.h"
#include "engine/year_reader.h"
#include "engine/year_source.h"
#include "tests/netcdf_source/streamed_check.h"

namespace {

using namespace cie;

template <typename T>
bool SameBits(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(T)) == 0;
}

bool SameNormal(const Normal& a, const Normal& b) {
    return a.Years == b.Years && SameBits(a.Sum, b.Sum) && SameBits(a.MeanDaily, b.MeanDaily) &&
           SameBits(a.Min, b.Min) && SameBits(a.Max, b.Max);
}

// How many cells' normals differ; the first few are told. `held` counts
// the normals with a value, so that a run of all-missing cannot pass.
int Differences(const std::vector<Normals>& want, const std::vector<Normals>& got, const std::string& what, int& held) {
    if (want.size() != got.size()) {
        std::cerr << what << ": " << got.size() << " cells, not " << want.size() << "\n";
        return 1;
    }
    int differ = 0;
    for (std::size_t c = 0; c < want.size(); ++c) {
        for (int m = 0; m <= 12; ++m) {
            const Normal& a = m == 0 ? want[c].Annual : want[c].Month[m];
            const Normal& b = m == 0 ? got[c].Annual : got[c].Month[m];
            if (a.Sum) ++held;
            if (SameNormal(a, b)) continue;
            if (differ++ < 5)
                std::cerr << what << ": cell " << c << " month " << m << ": years " << b.Years << " (want " << a.Years
                          << "), sum " << b.Sum.value_or(-1) << " (want " << a.Sum.value_or(-1) << ")\n";
        }
    }
    return differ;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<StreamedCheckArguments> arguments =
        StreamedCheckArgumentsOf(argc, argv, "streamed_normals_check");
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
        strict.MinYearShare = 1.0;
        ClimateRules loose;
        loose.MaxMissingDays = 20;
        loose.MaxMissingRun = 15;
        loose.MinYearShare = 0.3;
        loose.PolarNightBelow = 0.5;
        const struct {
            const char* Name;
            ClimateRules Rules;
        } rules[] = {
            {"default rules", ClimateRules{}}, {"no polar night", noNight}, {"strict", strict}, {"loose", loose}};
        const YearSpan spans[] = {{first, last}, {first + 1, last}, {first - 1, last + 2}};
        const std::size_t slabs[] = {1, 7, 31, 400};

        int failures = 0, held = 0, runs = 0;
        for (const auto& r : rules) {
            for (const YearSpan span : spans) {
                const std::vector<Normals> want = GridNormals(GridClimateOf(span, grids, r.Rules, 2), 2);
                for (const std::size_t slab : slabs) {
                    // One span and rule is enough to show the slab size does not matter.
                    if (slab != kSlabDays && (span != spans[0] || &r != &rules[0])) continue;
                    // Bands of the whole grid, of one row and of a few: the
                    // witnesses of polar night are the whole grid's in each.
                    // With polar night the whole grid's band and that of a
                    // few rows read once, that of one row twice (PlanBands).
                    for (const std::size_t band : {kBandBytes, std::size_t{1}, std::size_t{2'000'000}}) {
                        for (const int threads : {1, 3}) {
                            // The bands read by rows (the source's way) and,
                            // once, by columns (a series without ReadRows).
                            for (const bool byRows : {true, false}) {
                                if (!byRows && (slab != kSlabDays || threads != 3)) continue;
                                DaySlabs series = SlabsOf(source);
                                if (!byRows) series.ReadRows = {};
                                const std::string what = std::string(r.Name) + ", " + std::to_string(span.First) + "-" +
                                                         std::to_string(span.Last) + ", slabs of " +
                                                         std::to_string(slab) + ", bands of " + std::to_string(band) +
                                                         " bytes, " + std::to_string(threads) + " threads" +
                                                         (byRows ? "" : ", read by columns");
                                failures +=
                                    Differences(want, StreamedNormals(series, span, r.Rules, slab, threads, {}, band),
                                                what, held) != 0;
                                ++runs;
                            }
                        }
                    }
                }
            }
        }
        if (held == 0) {
            std::cerr << "no normal with a value in any run: the comparison shows nothing\n";
            return 1;
        }
        std::cout << runs << " runs, " << failures << " differ\n";
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
