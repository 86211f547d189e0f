// SPDX-License-Identifier: GPL-3.0-or-later
// A region's days and years from a NetCDF data set on the year files' grid
// read a slab of days at a time against RegionClimateOf over the year
// grids, bit for bit: regions with the gaps and the polar night, one cell,
// the whole grid, under several rules, slab sizes and spans, the span also
// running past the data set's years.
// Usage: streamed_region_check FILE.nc FIRST LAST (the file's years).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/grid_places.h"
#include "engine/netcdf_years.h"
#include "engine/region_climate.h"
#include "engine/streamed_region.h"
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

bool SameYear(const YearValues& a, const YearValues& b) {
    if (a.Year != b.Year || !SameBits(a.Annual, b.Annual) || !SameBits(a.AnnualMeanDaily, b.AnnualMeanDaily))
        return false;
    for (int m = 1; m <= 12; ++m) {
        const MonthValue &x = a.Month[m], &y = b.Month[m];
        if (x.Complete != y.Complete || x.MissingDays != y.MissingDays || x.PolarNightDays != y.PolarNightDays ||
            !SameBits(x.Sum, y.Sum) || !SameBits(x.MeanDaily, y.MeanDaily) || !SameBits(x.Min, y.Min) ||
            !SameBits(x.Max, y.Max))
            return false;
    }
    return true;
}

// What differs, told; `held` counts the days with a dose and `night` those
// of polar night (a dose of 0), so that a run of all-missing cannot pass.
bool Same(const RegionClimate& want, const RegionClimate& got, const std::string& what, int& held, int& night) {
    if (want.Days.size() != got.Days.size() || want.Yearly.size() != got.Yearly.size()) {
        std::cerr << what << ": " << got.Days.size() << " days, " << got.Yearly.size() << " years, not "
                  << want.Days.size() << ", " << want.Yearly.size() << "\n";
        return false;
    }
    for (std::size_t i = 0; i < want.Days.size(); ++i) {
        const RegionDay &a = want.Days[i], &b = got.Days[i];
        if (a.Dose) ++(*a.Dose == 0.0f ? night : held);
        if (a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && SameBits(a.Dose, b.Dose) &&
            SameBits(a.Coverage, b.Coverage))
            continue;
        std::cerr << what << ": day " << a.Year << "-" << a.Month << "-" << a.Day << ": dose " << b.Dose.value_or(-1)
                  << " coverage " << b.Coverage << " (want " << a.Dose.value_or(-1) << ", " << a.Coverage << ")\n";
        return false;
    }
    for (std::size_t i = 0; i < want.Yearly.size(); ++i) {
        if (SameYear(want.Yearly[i], got.Yearly[i])) continue;
        std::cerr << what << ": year " << want.Yearly[i].Year << " differs\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<StreamedCheckArguments> arguments =
        StreamedCheckArgumentsOf(argc, argv, "streamed_region_check");
    if (!arguments) return 2;
    const std::int32_t first = arguments->First, last = arguments->Last;
    try {
        const StreamedCheckFile file(arguments->File);
        const CfGridSource& source = file.Source;
        const YearGridSource& grids = file.Grids;

        ClimateRules noNight;
        noNight.PolarNight = false;
        ClimateRules half;
        half.MinCoverage = 0.5;
        ClimateRules strict;
        strict.MaxMissingDays = 0;
        strict.MaxMissingRun = 0;
        strict.MinCoverage = 1.0;
        const struct {
            const char* Name;
            ClimateRules Rules;
        } rules[] = {
            {"default rules", ClimateRules{}}, {"no polar night", noNight}, {"half", half}, {"strict", strict}};
        const YearSpan spans[] = {{first, last}, {first - 1, last + 1}};
        // The gaps at 50, 60 and 70 N; the polar north; one cell; the whole grid.
        const Region regions[] = {{45, 72, -5, 5}, {66, 80, 10, 35}, {50, 50, 0, 0}, {31, 80, -25, 35}};

        int failures = 0, held = 0, night = 0, runs = 0;
        for (const auto& r : rules) {
            for (const YearSpan span : spans) {
                for (const Region& region : regions) {
                    const RegionClimate want = RegionClimateOf(region, span, grids, r.Rules);
                    const RegionCells cells = CellsOf(source.Description().Grid, region);
                    for (const std::size_t slab : {std::size_t{5}, kSlabDays}) {
                        if (slab != kSlabDays && &r != &rules[0]) continue;
                        const std::string what = std::string(r.Name) + ", " + std::to_string(span.First) + "-" +
                                                 std::to_string(span.Last) + ", region " +
                                                 std::to_string(region.South) + ".." + std::to_string(region.North) +
                                                 "," + std::to_string(region.West) + ".." +
                                                 std::to_string(region.East) + ", slabs of " + std::to_string(slab);
                        failures += !Same(want, StreamedRegionClimate(SlabsOf(source), cells, span, r.Rules, slab),
                                          what, held, night);
                        ++runs;
                    }
                }
            }
        }
        if (held == 0 || night == 0) {
            std::cerr << "no day with a dose (" << held << ") or of polar night (" << night
                      << ") in any run: the comparison shows too little\n";
            return 1;
        }
        std::cout << runs << " runs, " << failures << " differ; " << held << " days with a dose, " << night
                  << " of polar night\n";
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
