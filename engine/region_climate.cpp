// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region_climate.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/day_totals.h"
#include "text/calendar.h"

namespace cie {

namespace {

// What one year of the span leaves for the region before the span's day
// totals are known: per day, the weighted sum and weight of its valid doses
// and which cells had none.
struct RegionYear {
    std::int32_t Year = 0;
    MonthsWithData Data;
    struct Day {
        double WeightedSum = 0;
        double ValidWeight = 0;
    };
    std::array<std::array<Day, kDays>, kMonths> Days{};
    std::vector<std::uint64_t> NoDose;  // [(month - 1) * kDays + day - 1][word]: bit per region cell
};

double AreaWeight(int lat) { return std::cos(static_cast<double>(lat) * std::numbers::pi / 180.0); }

}  // namespace

RegionClimate RegionClimateOf(const Region& region, YearSpan years, const YearGridSource& source,
                              const ClimateRules& rules) {
    std::vector<GridCell> cells;
    std::vector<double> weights;
    for (int lon = region.West; lon <= region.East; ++lon)
        for (int lat = region.South; lat <= region.North; ++lat) {
            cells.push_back({lat, lon});
            weights.push_back(AreaWeight(lat));
        }
    double area = 0;
    for (const double w : weights) area += w;
    const std::size_t words = (cells.size() + 63) / 64;

    DayTotals totals(cells.size());
    std::vector<RegionYear> span;
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        const YearGridArray& grid = source(year);
        RegionYear& r = span.emplace_back();
        r.Year = year;
        r.Data = MonthsWithDataOf(grid, year);
        r.NoDose.assign(static_cast<std::size_t>(kMonths * kDays) * words, 0);
        for (int m = 1; m <= kMonths; ++m) {
            if (r.Data[m]) totals.AddWitness(m);
            for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d) {
                RegionYear::Day& day = r.Days[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
                std::uint64_t* noDose = r.NoDose.data() + static_cast<std::size_t>((m - 1) * kDays + d - 1) * words;
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    const float v = GridDose(grid, m, d, cells[c]);
                    if (v > 0.0f) {
                        day.WeightedSum += weights[c] * static_cast<double>(v);
                        day.ValidWeight += weights[c];
                        totals.Add(c, m, d, v);
                    } else {
                        noDose[c / 64] |= std::uint64_t{1} << (c % 64);
                    }
                }
            }
        }
    }

    // Polar night per cell and month, now that the span is known.
    std::vector<std::uint32_t> night(cells.size() * kMonths);
    for (std::size_t c = 0; c < cells.size(); ++c)
        for (int m = 1; m <= kMonths; ++m)
            night[c * kMonths + static_cast<std::size_t>(m - 1)] = totals.PolarNight(c, m, rules);

    RegionClimate climate;
    climate.Years = years;
    for (const RegionYear& r : span) {
        YearValues& yearly = climate.Yearly.emplace_back();
        yearly.Year = r.Year;
        for (int m = 1; m <= kMonths; ++m) {
            MonthTally tally;
            const int days = GregorianDaysInMonth(r.Year, m);
            for (int d = 1; d <= days; ++d) {
                const RegionYear::Day& day = r.Days[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
                double covered = day.ValidWeight;
                if (r.Data[m]) {
                    const std::uint64_t* noDose =
                        r.NoDose.data() + static_cast<std::size_t>((m - 1) * kDays + d - 1) * words;
                    for (std::size_t c = 0; c < cells.size(); ++c)
                        if ((noDose[c / 64] >> (c % 64) & 1) &&
                            (night[c * kMonths + static_cast<std::size_t>(m - 1)] >> (d - 1) & 1))
                            covered += weights[c];
                }
                RegionDay out{r.Year, m, d, std::nullopt, covered / area};
                // Polar night adds its cells' area with a dose of 0.
                if (covered > 0 && out.Coverage >= rules.MinCoverage - 1e-12)
                    out.Dose = static_cast<float>(day.WeightedSum / covered);
                AddDay(tally, d, out.Dose);
                climate.Days.push_back(out);
            }
            yearly.Month[m] = FinishMonth(tally, 0, days, rules);
        }
        FinishYear(yearly);
    }
    return climate;
}

RegionClimate CellClimateOf(GridCell cell, YearSpan years, const YearGridSource& source, const ClimateRules& rules) {
    return RegionClimateOf(Region{cell.Lat, cell.Lat, cell.Lon, cell.Lon}, years, source, rules);
}

}  // namespace cie
