// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region_years.h"

namespace cie {

// Second half of the region's work: turns each day's stored sums into a dose and coverage, then
// tallies the days into months and years. `weights` must be in the cell order used for `totals`
// and the NoDose bits.
RegionClimate FinishRegionYears(std::span<const RegionYear> span, std::span<const double> weights,
                                const DayTotals& totals, YearSpan years, CfCalendar calendar,
                                const ClimateRules& rules) {
    const std::size_t cells = weights.size();
    const std::size_t words = RegionYear::Words(cells);
    double area = 0;
    for (const double w : weights) area += w;

    // Polar night per cell and month, now that the span is known.
    std::vector<std::uint32_t> night(cells * kMonths);
    for (std::size_t c = 0; c < cells; ++c)
        for (int m = 1; m <= kMonths; ++m)
            night[c * kMonths + static_cast<std::size_t>(m - 1)] = totals.PolarNight(c, m, rules);

    RegionClimate climate;
    climate.Years = years;
    for (const RegionYear& r : span) {
        YearValues& yearly = climate.Yearly.emplace_back();
        yearly.Year = r.Year;
        MonthArray<int> monthDays;
        for (int m = 1; m <= kMonths; ++m) {
            MonthTally tally;
            const int days = CfDaysInMonth(calendar, r.Year, m);
            monthDays[m] = days;
            for (int d = 1; d <= days; ++d) {
                const RegionYear::Day& day = r.Days[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
                // Night cells will add weight but no dose. With two cells of weight 0.5, one with
                // a dose of 10 and the other in night, the sum is 5 and the cover 1, so the day is
                // 5. Were the second cell missing instead, coverage would be 0.5 and the day, if
                // accepted, 10.
                double covered = day.ValidWeight;
                // In a month without data this year, a cell without a dose is missing, not in
                // night.
                if (r.Data[m]) {
                    const std::uint64_t* noDose = r.NoDoseOf(m, d, words);
                    for (std::size_t c = 0; c < cells; ++c)
                        if ((noDose[c / 64] >> (c % 64) & 1) &&
                            (night[c * kMonths + static_cast<std::size_t>(m - 1)] >> (d - 1) & 1))
                            covered += weights[c];
                }
                // The small tolerance below keeps rounding in the summed weights from rejecting a
                // fully covered day when MinCoverage is 1.
                RegionDay out{r.Year, m, d, std::nullopt, covered / area};
                // Polar night adds its cells' area with a dose of 0.
                if (covered > 0 && out.Coverage >= rules.MinCoverage - 1e-12)
                    out.Dose = static_cast<float>(day.WeightedSum / covered);
                AddDay(tally, d, out.Dose);
                // Kept even without a dose, so that Days has no gaps.
                climate.Days.push_back(out);
            }
            // The night mask is 0 because night days already entered the tally as doses of 0.
            yearly.Month[m] = FinishMonth(tally, 0, days, rules);
        }
        FinishYear(yearly, monthDays);
    }
    return climate;
}

}  // namespace cie
