// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_region.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/region_years.h"

namespace cie {

// Builds a region's climate in one pass over the days of a span. Each day adds its valid doses to
// the weighted sum of its year and to the day totals, and clears the no-dose bits of the cells
// that had one. Years are opened strictly in order, those without days included, and each is
// witnessed once, after its last day. The collected years and totals are then finished together.
RegionClimate StreamedRegionClimate(const DaySlabs& series, const RegionCells& region, YearSpan years,
                                    const ClimateRules& rules, std::size_t slabDays,
                                    const std::function<void(std::int32_t year)>& yearStarted) {
    if (slabDays == 0) throw std::invalid_argument("StreamedRegionClimate: a slab of no days");
    const std::vector<std::size_t>& cells = region.Cells;
    const std::vector<double>& weights = region.Weights;
    if (cells.empty()) throw std::invalid_argument("StreamedRegionClimate: a region of no cells");
    const std::size_t words = RegionYear::Words(cells.size());

    DayTotals totals(cells.size());
    std::vector<RegionYear> span;
    const auto start = [&](std::int32_t year) {
        if (yearStarted) yearStarted(year);
        RegionYear& r = span.emplace_back();
        r.Year = year;
        // Every day starts without a dose at every cell: a day the series lacks stays so.
        r.NoDose.assign(static_cast<std::size_t>(kMonths * kDays) * words, 0);
        // Only dates of the calendar get bits, so the slots of a 30 February stay 0. Cell 70 is
        // bit 6 of word 1.
        for (int m = 1; m <= kMonths; ++m)
            for (int d = 1; d <= CfDaysInMonth(series.Calendar, year, m); ++d)
                for (std::size_t c = 0; c < cells.size(); ++c)
                    r.NoDoseOf(m, d, words)[c / 64] |= std::uint64_t{1} << (c % 64);
    };
    // Reads the month flags of the newest year, so it must run after that year's last day and
    // before the next start.
    const auto witness = [&] {
        for (int m = 1; m <= kMonths; ++m)
            if (span.back().Data[m]) totals.AddWitness(m);
    };
    if (years.First <= years.Last) start(years.First);

    ForEachDayOf(series, years, slabDays, [&](const CfDate& date, const float* doses) {
        // Also opens the years the series skips: from 2001 to a day in 2004 it starts 2002, 2003
        // and 2004, witnessing each year it leaves.
        while (span.back().Year < date.Year) {
            witness();
            start(span.back().Year + 1);
        }
        // Taken after the loop, since start may reallocate the span and leave older references
        // dangling.
        RegionYear& r = span.back();
        const int m = date.Month, d = date.Day;
        RegionYear::Day& day = r.Days[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
        std::uint64_t* noDose = r.NoDoseOf(m, d, words);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const float v = doses[cells[c]];
            if (v > 0.0f) {
                day.WeightedSum += weights[c] * static_cast<double>(v);
                day.ValidWeight += weights[c];
                totals.Add(c, m, d, v);
                noDose[c / 64] &= ~(std::uint64_t{1} << (c % 64));
            }
        }
        // A month has data once any cell of the whole grid, not just of the region, holds a dose
        // above 0; after that the scan is skipped.
        if (!r.Data[m])
            r.Data.Month[m - 1] = std::any_of(doses, doses + series.Cells(), [](float v) { return v > 0.0f; });
    });
    if (years.First <= years.Last) {
        witness();
        while (span.back().Year < years.Last) {
            start(span.back().Year + 1);
            witness();
        }
    }

    return FinishRegionYears(span, weights, totals, years, series.Calendar, rules);
}

}  // namespace cie
