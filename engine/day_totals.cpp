// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/day_totals.h"

#include <algorithm>
#include <iterator>

#include "text/calendar.h"

namespace cie {

// Keeps, for every calendar day at every cell, the number and the sum of the doses above zero over
// a span of years, and from them tells polar night from a gap. Each year first reports which
// months hold data, found by a scan that stops at a month's first dose; AddWitness counts those
// months and AddDay or Add tallies the doses. PolarNight judges by what has been added so far, so
// the whole span goes in before it is asked. Each day's cells lie side by side, month after month.
MonthsWithData MonthsWithDataOf(const YearGridArray& grid, int year) {
    MonthsWithData months;
    for (int m = 0; m < kMonths; ++m) {
        const float* doses = &grid[m][0][0][0];
        const auto values = static_cast<std::size_t>(GregorianDaysInMonth(year, m + 1)) * kCells;
        bool any = false;
        for (std::size_t i = 0; i < values && !any; ++i) any = doses[i] > 0.0f;
        months.Month[m] = any;
    }
    return months;
}

DayTotals::DayTotals(std::size_t cells)
    : cells_(cells), count_(cells * kMonths * kDays), sum_(cells * kMonths * kDays), anyDose_(cells * kMonths) {}

void DayTotals::Reset(std::size_t cells) {
    cells_ = cells;
    count_.assign(cells * kMonths * kDays, 0);
    sum_.assign(cells * kMonths * kDays, 0.0);
    anyDose_.assign(cells * kMonths, 0);
    std::fill(std::begin(witnesses_), std::end(witnesses_), 0);
}

// Entries that survive a resize keep their old totals, and only new ones start at zero, so
// ClearCells has to cover every cell before doses are added.
void DayTotals::Size(std::size_t cells) {
    cells_ = cells;
    count_.resize(cells * kMonths * kDays);
    sum_.resize(cells * kMonths * kDays);
    anyDose_.resize(cells * kMonths);
    std::fill(std::begin(witnesses_), std::end(witnesses_), 0);
}

void DayTotals::ClearCells(std::size_t first, std::size_t count) {
    // A range of cells is one strip in each day's row, so disjoint ranges never write the same
    // element.
    for (std::size_t row = 0; row < static_cast<std::size_t>(kMonths * kDays); ++row) {
        std::fill_n(count_.data() + row * cells_ + first, count, std::uint16_t{0});
        std::fill_n(sum_.data() + row * cells_ + first, count, 0.0);
    }
    for (std::size_t m = 0; m < static_cast<std::size_t>(kMonths); ++m)
        std::fill_n(anyDose_.data() + m * cells_ + first, count, std::uint8_t{0});
}

void DayTotals::AddDay(int month, int day, const float* doses) { AddDay(month, day, doses, 0, cells_); }

void DayTotals::AddDay(int month, int day, const float* doses, std::size_t first, std::size_t cells) {
    std::uint16_t* count = count_.data() + At(month, day);
    double* sum = sum_.data() + At(month, day);
    std::uint8_t* any = anyDose_.data() + static_cast<std::size_t>(month - 1) * cells_;
    for (std::size_t c = first; c < first + cells; ++c) {
        const float v = doses[c];
        // NaN fails this comparison like zero and negative doses, so it adds 0.0 and leaves count
        // and flag alone.
        const bool valid = v > 0.0f;
        count[c] = static_cast<std::uint16_t>(count[c] + (valid ? 1 : 0));
        sum[c] += valid ? static_cast<double>(v) : 0.0;
        any[c] = static_cast<std::uint8_t>(any[c] | (valid ? 1 : 0));
    }
}

void DayTotals::Add(std::size_t cell, int month, int day, float dose) {
    if (!(dose > 0.0f)) return;
    const std::size_t at = At(month, day) + cell;
    ++count_[at];
    sum_[at] += static_cast<double>(dose);
    anyDose_[static_cast<std::size_t>(month - 1) * cells_ + cell] = 1;
}

std::uint32_t DayTotals::PolarNight(std::size_t cell, int month, const ClimateRules& rules) const {
    // The year asking is one of the witnesses; it needs another.
    if (!rules.PolarNight || witnesses_[month - 1] < 2) return 0;
    // A cell without a single dose in the span has no data, not a night.
    bool anyDose = false;
    for (std::size_t m = 0; m < static_cast<std::size_t>(kMonths); ++m)
        anyDose = anyDose || anyDose_[m * cells_ + cell];
    if (!anyDose) return 0;
    std::uint32_t night = 0;
    for (int d = 1; d <= kDays; ++d) {
        const std::size_t at = At(month, d) + cell;
        const std::uint16_t n = count_[at];
        // Testing n first avoids dividing by zero. Day 3 sets bit 2, value 4; days never added,
        // such as 30 February, come out set too.
        if (n == 0 || sum_[at] / n < rules.PolarNightBelow) night |= std::uint32_t{1} << (d - 1);
    }
    return night;
}

}  // namespace cie
