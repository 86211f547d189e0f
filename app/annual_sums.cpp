// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/annual_sums.h"

#include <cmath>
#include <cstddef>

#include "text/calendar.h"

namespace cie {

// Turns one cell's daily doses into a year's sum, and a list of such sums into a straight line;
// the two functions share no state, so the caller leaves out a year that gave no sum.
std::optional<double> AnnualSumOf(int year, const CellYearDoses& doses) {
    double sum = 0;
    bool any = false;
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= DataDaysInMonth(year, m); ++d) {
            const float v = doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
            if (!std::isfinite(v) || !(v > 0)) continue;
            sum += static_cast<double>(v);
            any = true;
        }
    if (!any) return std::nullopt;
    return sum;
}

std::optional<LinearTrend> FitTrend(std::span<const AnnualSum> sums) {
    if (sums.size() < 2) return std::nullopt;
    // Centred on the means, so years near 2000 lose no precision.
    double meanX = 0, meanY = 0;
    for (const AnnualSum& s : sums) {
        meanX += s.Year;
        meanY += s.Sum;
    }
    const auto n = static_cast<double>(sums.size());
    meanX /= n;
    meanY /= n;
    double sxx = 0, sxy = 0;
    for (const AnnualSum& s : sums) {
        sxx += (s.Year - meanX) * (s.Year - meanX);
        sxy += (s.Year - meanX) * (s.Sum - meanY);
    }
    // Zero when every entry has the same year, which the size test lets through; dividing would
    // fail. Years 2000, 2001, 2002 with sums 10, 12, 14 give sxx 2, sxy 4, slope 2 and intercept
    // -3990.
    if (!(sxx > 0)) return std::nullopt;
    LinearTrend trend;
    trend.Slope = sxy / sxx;
    trend.Intercept = meanY - trend.Slope * meanX;
    return trend;
}

}  // namespace cie
