// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/polar_night.h"

#include "engine/day_totals.h"
#include "engine/grid_climatology.h"
#include "text/calendar.h"

namespace cie {

namespace {

constexpr auto kCellCount = static_cast<std::size_t>(kCells);

}  // namespace

// Looks up one bit of the month's mask: day 3 of February for the cell of index 5 is bit 2 of
// Bits[kCellCount + 5]. The range checks come first, as nothing after them guards the index or the
// shift.
bool PolarNightDays::At(GridCell cell, int month, int day) const {
    if (Bits.empty() || !IsGridCell(cell.Lat, cell.Lon) || !IsGridMonth(month) || !IsGridDay(day)) return false;
    const std::size_t at =
        static_cast<std::size_t>(month - 1) * kCellCount + static_cast<std::size_t>(GridCellIndex(cell.Lat, cell.Lon));
    return (Bits[at] >> (day - 1)) & 1u;
}

PolarNightDays PolarNightOf(YearSpan years, const YearGridSource& source, const ClimateRules& rules) {
    DayTotals totals(kCellCount);
    // Counted in 64 bits so that a span ending at the largest 32-bit year still ends the loop.
    for (std::int64_t y = years.First; y <= years.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        const YearGridArray& grid = source(year);
        const MonthsWithData data = MonthsWithDataOf(grid, year);
        for (int m = 1; m <= kMonths; ++m) {
            // A month in which the year has no data is not a witness.
            if (data[m]) totals.AddWitness(m);
            for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d) totals.AddDay(m, d, &grid[m - 1][d - 1][0][0]);
        }
    }
    PolarNightDays night;
    night.Bits.resize(kCellCount * kMonths);
    // Only now, with every year added, can the totals tell night; the layout must match the index
    // At computes.
    for (int m = 1; m <= kMonths; ++m)
        for (std::size_t c = 0; c < kCellCount; ++c)
            night.Bits[static_cast<std::size_t>(m - 1) * kCellCount + c] = totals.PolarNight(c, m, rules);
    return night;
}

}  // namespace cie
