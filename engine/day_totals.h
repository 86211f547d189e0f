// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The span's valid doses of each calendar day at each cell, which tell a day
// of polar night from a missing one: at a cell where the other years hold
// no dose on that day either, or only doses whose mean lies below a
// threshold, a day without a dose is night, not a gap in the data. Only
// years that hold doses in that month somewhere in the grid are witnesses:
// a missing year file, or the months a partial one lacks, say nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/year_grid.h"

namespace cie {

// Whether any cell of the grid holds a valid dose on a day of each month of
// `year`: the months the year's file covers (a line for a day the calendar
// lacks, such as 30 February, covers none).
struct MonthsWithData {
    bool Month[kMonths] = {};
    bool operator[](int month) const { return Month[month - 1]; }
};
MonthsWithData MonthsWithDataOf(const YearGridArray& grid, int year);

class DayTotals {
public:
    // For `cells` cells, numbered 0..cells - 1 by the caller.
    explicit DayTotals(std::size_t cells);
    // Empty again, for `cells` cells, in the memory already held.
    void Reset(std::size_t cells);
    // The same in two steps, so that ranges of cells clear on threads of
    // their own: room for `cells` cells and no witness, then each range's
    // totals emptied (every cell's before the first AddDay).
    void Size(std::size_t cells);
    void ClearCells(std::size_t first, std::size_t count);

    // A year's month holds data (MonthsWithDataOf): it witnesses that month.
    void AddWitness(int month) { ++witnesses_[static_cast<std::size_t>(month - 1)]; }
    // The doses of day (month, day) of one year at cells 0..cells - 1, in
    // that order; only doses > 0 count. Days the calendar lacks are not
    // added by the callers.
    void AddDay(int month, int day, const float* doses);  // months may add on threads of their own
    // The same for cells [first, first + count) alone, doses[first] the
    // first's: disjoint ranges may add on threads of their own.
    void AddDay(int month, int day, const float* doses, std::size_t first, std::size_t count);
    void Add(std::size_t cell, int month, int day, float dose);

    // Bit d - 1 for each day d of `month` that is polar night at `cell`, for
    // a year that itself holds data in that month; 0 when the rules count no
    // polar night, no other year witnesses the month, or the cell holds no
    // dose at all in the span (no data there, not a night).
    std::uint32_t PolarNight(std::size_t cell, int month, const ClimateRules& rules) const;

private:
    std::size_t At(int month, int day) const {
        return (static_cast<std::size_t>(month - 1) * kDays + static_cast<std::size_t>(day - 1)) * cells_;
    }
    std::size_t cells_;
    std::vector<std::uint16_t> count_;   // years with a valid dose, [(month, day) x cells]
    std::vector<double> sum_;            // their sum, kJ/m2
    std::vector<std::uint8_t> anyDose_;  // [month x cells]: a valid dose on some day of the span (by month,
                                         // so that months add on threads of their own)
    int witnesses_[kMonths] = {};
};

}  // namespace cie
