// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cell_years.h"

#include "text/calendar.h"

namespace cie {

// Copies one cell's doses out of a year grid, and later turns such kept years into monthly and
// yearly values. That takes two passes over the years: the first totals every calendar day, the
// second tallies each month, since polar night can only be told once all years are in the totals.
CellDoses CellDosesOf(const YearGridArray& grid, GridCell cell) {
    CellDoses doses{};
    if (!IsGridCell(cell.Lat, cell.Lon)) return doses;
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= kDays; ++d)
            doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)] = GridDose(grid, m, d, cell);
    return doses;
}

std::vector<YearValues> CellYearValues(std::span<const CellYear> years, const ClimateRules& rules) {
    // Totals for a single place, hence index 0 in the calls below.
    DayTotals totals(1);
    for (const CellYear& y : years)
        for (int m = 1; m <= kMonths; ++m) {
            if (y.Data[m]) totals.AddWitness(m);
            // Days the calendar lacks count nowhere.
            for (int d = 1; d <= GregorianDaysInMonth(y.Year, m); ++d)
                totals.Add(0, m, d, y.Doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)]);
        }
    std::vector<YearValues> values;
    values.reserve(years.size());
    for (const CellYear& y : years) {
        YearValues& v = values.emplace_back();
        v.Year = y.Year;
        for (int m = 1; m <= kMonths; ++m) {
            const int days = GregorianDaysInMonth(y.Year, m);
            MonthTally tally;
            for (int d = 1; d <= days; ++d) {
                const float dose = y.Doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
                // Zero, negative and NaN doses all fail the comparison and count as days without a
                // value.
                AddDay(tally, d, dose > 0.0f ? std::optional<float>(dose) : std::nullopt);
            }
            // A month the year's file does not cover gets an empty mask, so its days stay missing
            // instead of becoming zeros.
            v.Month[m] = FinishMonth(tally, y.Data[m] ? totals.PolarNight(0, m, rules) : 0, days, rules);
        }
        FinishYear(v);
    }
    return values;
}

}  // namespace cie
