// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Trends of a yearly series (a monthly or annual sum over a span of years):
// the least-squares slope with its confidence interval, Sen's slope with its
// confidence interval, and the Mann-Kendall test.
#include <optional>
#include <span>
#include <vector>

#include "engine/mann_kendall.h"

namespace cie {

// Slopes in units of the values per decade. A figure the series cannot give
// stays empty: the slopes need 2 values; the least-squares interval 3 (a
// degree of freedom); Sen's interval ranks that fall inside its slopes; the
// p-value 3 values that are not all one value.
struct TrendFigures {
    int Values = 0;                      // points of the series fitted
    std::optional<double> MeanYear;      // of the years fitted: the least-squares line
    std::optional<double> Mean;          //   passes through (MeanYear, Mean)
    std::optional<double> Slope;         // least squares
    std::optional<double> SlopeLow;      // its 95 % confidence interval (two-sided, Student t
    std::optional<double> SlopeHigh;     //   with Values - 2 degrees of freedom, from the residuals)
    std::optional<double> TheilSen;      // Sen's slope: the median of the slopes of all pairs
    std::optional<double> TheilSenLow;   // its 95 % confidence interval (Gilbert 1987, 16.5)
    std::optional<double> TheilSenHigh;  //
    KendallScore Kendall;                // S and its variance (corrected as asked)
    std::optional<double> MannKendallP;  // two-sided
};

// A slope per decade as a percentage of the series' mean per decade; empty
// without either or for a mean of 0.
std::optional<double> PercentOfMean(const std::optional<double>& slope, const std::optional<double>& mean);

// The upper p-quantile of Student's t distribution with `df` > 0 degrees of
// freedom (p in 0..1 exclusive): t such that P(T <= t) = p.
double StudentTQuantile(double p, double df);

// Buffers a run of many fits reuses, and the t quantiles it has needed.
struct TrendScratch {
    std::vector<double> Slopes;
    std::vector<double> T975ByDf;  // 0 where not computed yet
};

// `years` strictly increasing, `values` of the same length (the caller leaves
// out the years without a value). Never throws.
TrendFigures FitTrend(std::span<const double> years, std::span<const double> values, TrendScratch& scratch,
                      SerialCorrelation serial = SerialCorrelation::None);
TrendFigures FitTrend(std::span<const double> years, std::span<const double> values,
                      SerialCorrelation serial = SerialCorrelation::None);

}  // namespace cie
