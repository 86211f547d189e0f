// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Trends of a yearly series (a monthly or annual sum over a span of years):
// least-squares slope with its confidence interval, Theil-Sen slope and the
// Mann-Kendall test.
#include <optional>
#include <span>
#include <vector>

namespace cie {

// Slopes in units of the values per decade. A figure that the series cannot
// give stays empty: every figure needs 2 values; the interval needs 3 (a
// degree of freedom); the p-value needs a series that is not all one value.
struct TrendFigures {
    int Values = 0;                      // points of the series fitted
    std::optional<double> MeanYear;      // of the years fitted: the least-squares line
    std::optional<double> Mean;          //   passes through (MeanYear, Mean)
    std::optional<double> Slope;         // least squares
    std::optional<double> SlopeLow;      // its 95 % confidence interval (two-sided,
    std::optional<double> SlopeHigh;     //   Student t with Values - 2 degrees of freedom)
    std::optional<double> TheilSen;      // median of the slopes of all pairs
    std::optional<double> MannKendallP;  // two-sided, normal approximation, tie-corrected variance
};

// The upper p-quantile of Student's t distribution with `df` > 0 degrees of
// freedom (p in 0..1 exclusive): t such that P(T <= t) = p.
double StudentTQuantile(double p, double df);

// Buffers a run of many fits reuses, and the t quantiles it has needed.
struct TrendScratch {
    std::vector<double> Slopes;
    std::vector<double> Sorted;
    std::vector<double> T975ByDf;  // 0 where not computed yet
};

// `years` strictly increasing, `values` of the same length (the caller leaves
// out the years without a value). Never throws.
TrendFigures FitTrend(std::span<const double> years, std::span<const double> values, TrendScratch& scratch);
TrendFigures FitTrend(std::span<const double> years, std::span<const double> values);

}  // namespace cie
