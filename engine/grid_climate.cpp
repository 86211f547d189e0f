// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_climate.h"

#include <algorithm>
#include <limits>

#include "engine/parts.h"

#include "text/calendar.h"

namespace cie {

namespace {

constexpr auto kCellCount = static_cast<std::size_t>(kCells);

// One day's slab added to the month's tallies of every cell, without
// branches: an invalid dose adds +0.0 to a sum of positive doses and keeps
// the minimum and maximum. This file is compiled with -fno-trapping-math
// (no code of ours enables floating-point traps), which lets the compiler
// turn the selections into vector blends. The arrays are distinct.
void AddSlab(const float* __restrict slab, std::uint32_t dayBit, double* __restrict sum, float* __restrict min,
             float* __restrict max, std::uint32_t* __restrict noValue) {
    for (std::size_t c = 0; c < kCellCount; ++c) {
        const float v = slab[c];
        const bool valid = v > 0.0f;
        sum[c] += valid ? static_cast<double>(v) : 0.0;
        min[c] = (valid & (v < min[c])) ? v : min[c];
        max[c] = (valid & (v > max[c])) ? v : max[c];
        noValue[c] |= valid ? 0u : dayBit;
    }
}

}  // namespace

GridClimate::GridClimate(YearSpan years, const ClimateRules& rules, int threads)
    : years_(years), rules_(rules), threads_(std::clamp(threads, 1, kMonths)), totals_(kCellCount) {}

void GridClimate::AddYear(std::int32_t year, const YearGridArray& grid) {
    YearTallies& t = tallies_.emplace_back();
    t.Year = year;
    t.Data = MonthsWithDataOf(grid, year);
    const std::size_t size = kCellCount * kMonths;
    t.Sum.assign(size, 0.0);
    t.Min.assign(size, std::numeric_limits<float>::infinity());
    t.Max.assign(size, -std::numeric_limits<float>::infinity());
    t.NoValue.assign(size, 0);
    for (int m = 1; m <= kMonths; ++m)
        if (t.Data[m]) totals_.AddWitness(m);
    // The months touch distinct tallies and day totals: they add in parallel,
    // each cell's figures in year order whatever the threads.
    RunInParts(threads_, [&](int part) {
        for (int m = 1 + part; m <= kMonths; m += threads_) {
            const std::size_t base = static_cast<std::size_t>(m - 1) * kCellCount;
            // Days the calendar lacks (30 February) count nowhere.
            for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d) {
                const float* slab = &grid[m - 1][d - 1][0][0];
                AddSlab(slab, std::uint32_t{1} << (d - 1), t.Sum.data() + base, t.Min.data() + base,
                        t.Max.data() + base, t.NoValue.data() + base);
                totals_.AddDay(m, d, slab);
            }
        }
    });
}

std::vector<YearValues> GridClimate::CellYears(std::size_t cell) const {
    std::uint32_t night[kMonths];
    for (int m = 1; m <= kMonths; ++m) night[m - 1] = totals_.PolarNight(cell, m, rules_);
    std::vector<YearValues> years;
    years.reserve(tallies_.size());
    for (const YearTallies& t : tallies_) {
        YearValues& y = years.emplace_back();
        y.Year = t.Year;
        for (int m = 1; m <= kMonths; ++m) {
            const std::size_t at = static_cast<std::size_t>(m - 1) * kCellCount + cell;
            const MonthTally tally{t.Sum[at], t.Min[at], t.Max[at], t.NoValue[at]};
            y.Month[m] = FinishMonth(tally, t.Data[m] ? night[m - 1] : 0, GregorianDaysInMonth(t.Year, m), rules_);
        }
        FinishYear(y);
    }
    return years;
}

GridClimate GridClimateOf(YearSpan years, const YearGridSource& source, const ClimateRules& rules, int threads) {
    GridClimate climate(years, rules, threads);
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        climate.AddYear(year, source(year));
    }
    return climate;
}

std::vector<Normals> GridNormals(const GridClimate& climate, int threads) {
    std::vector<Normals> normals(kCellCount);
    const int spanYears = YearsInSpan(climate.Years().First, climate.Years().Last);
    const int parts = std::max(threads, 1);
    RunInParts(parts, [&](int part) {
        for (auto c = static_cast<std::size_t>(part); c < kCellCount; c += static_cast<std::size_t>(parts))
            normals[c] = NormalsOf(climate.CellYears(c), spanYears, climate.Rules());
    });
    return normals;
}

}  // namespace cie
