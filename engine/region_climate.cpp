// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region_climate.h"

#include <cmath>
#include <numbers>

#include "engine/region_years.h"
#include "text/calendar.h"

namespace cie {

namespace {

// Relative area of a one-degree cell, which narrows towards the pole: at 60 N the weight is 0.5,
// half that of a cell at the equator.
double AreaWeight(int lat) { return std::cos(static_cast<double>(lat) * std::numbers::pi / 180.0); }

}  // namespace

// Reads each year once, keeping per day the weighted sum, the weight and a bit for each cell
// without a dose. Whether such a cell was in polar night depends on the whole span, so
// FinishRegionYears decides it after the last year.
RegionClimate RegionClimateOf(const Region& region, YearSpan years, const YearGridSource& source,
                              const ClimateRules& rules) {
    std::vector<GridCell> cells;
    std::vector<double> weights;
    // A cell's position in this list is its number in `weights`, `totals` and the NoDose bits
    // alike, so all of them must keep this order.
    for (int lon = region.West; lon <= region.East; ++lon)
        for (int lat = region.South; lat <= region.North; ++lat) {
            cells.push_back({lat, lon});
            weights.push_back(AreaWeight(lat));
        }
    const std::size_t words = RegionYear::Words(cells.size());

    DayTotals totals(cells.size());
    std::vector<RegionYear> span;
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        const YearGridArray& grid = source(year);
        RegionYear& r = span.emplace_back();
        r.Year = year;
        r.Data = MonthsWithDataOf(grid, year);
        // One block of `words` per day slot, zeroed because the loop below only sets bits.
        r.NoDose.assign(static_cast<std::size_t>(kMonths * kDays) * words, 0);
        for (int m = 1; m <= kMonths; ++m) {
            if (r.Data[m]) totals.AddWitness(m);
            for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d) {
                RegionYear::Day& day = r.Days[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
                std::uint64_t* noDose = r.NoDoseOf(m, d, words);
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    const float v = GridDose(grid, m, d, cells[c]);
                    // A NaN fails this test too and is marked as no dose.
                    if (v > 0.0f) {
                        day.WeightedSum += weights[c] * static_cast<double>(v);
                        day.ValidWeight += weights[c];
                        totals.Add(c, m, d, v);
                    } else {
                        // Cell 70, for example, is bit 6 of word 1.
                        noDose[c / 64] |= std::uint64_t{1} << (c % 64);
                    }
                }
            }
        }
    }

    return FinishRegionYears(span, weights, totals, years, CfCalendar::ProlepticGregorian, rules);
}

// With one cell the weight cancels out in the mean, up to rounding.
RegionClimate CellClimateOf(GridCell cell, YearSpan years, const YearGridSource& source, const ClimateRules& rules) {
    return RegionClimateOf(Region{cell.Lat, cell.Lat, cell.Lon, cell.Lon}, years, source, rules);
}

}  // namespace cie
