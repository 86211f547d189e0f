// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each year's sum of daily doses at one cell, and the least-squares trend
// over the years, for the chart of annual sums. Plain arithmetic, no Qt.
#include <array>
#include <optional>
#include <span>

#include "engine/year_grid.h"

namespace cie {

// One cell over one year, kJ/m2, indexed [month-1][day-1]; <= 0 means missing.
using CellYearDoses = std::array<std::array<float, kDays>, kMonths>;

struct AnnualSum {
    int Year = 0;
    double Sum = 0;  // kJ/m2, the valid doses (> 0, finite) of the year's days
};

// The sum of `year`'s valid doses over the days its calendar has (29
// February when the year is divisible by 4); nothing when no day of it has a
// valid dose, so a missing year file is no point of 0.
std::optional<double> AnnualSumOf(int year, const CellYearDoses& doses);

// y = Intercept + Slope * year, fitted by least squares.
struct LinearTrend {
    double Slope = 0;      // kJ/m2 per year
    double Intercept = 0;  // kJ/m2 at year 0
    double PerDecade() const { return 10 * Slope; }
};

// Nothing for fewer than two distinct years.
std::optional<LinearTrend> FitTrend(std::span<const AnnualSum> sums);

}  // namespace cie
