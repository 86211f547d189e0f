// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/trend.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace cie {

namespace {

constexpr double kPerDecade = 10.0;

struct LeastSquares {
    double MeanX = 0, MeanY = 0;
    double Slope = 0;
    double SlopeError = 0;  // of the slope; meaningful only with 3 or more values
};

LeastSquares FitLine(std::span<const double> x, std::span<const double> y) {
    const auto n = static_cast<double>(x.size());
    double xm = 0, ym = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xm += x[i];
        ym += y[i];
    }
    xm /= n;
    ym /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - xm, dy = y[i] - ym;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    LeastSquares fit;
    fit.MeanX = xm;
    fit.MeanY = ym;
    fit.Slope = sxy / sxx;
    if (x.size() > 2) {
        // Rounding can leave a residual sum a hair below 0 on a perfect line.
        const double residual = std::max(0.0, syy - fit.Slope * sxy);
        fit.SlopeError = std::sqrt(residual / (n - 2.0) / sxx);
    }
    return fit;
}

double TheilSenSlope(std::span<const double> x, std::span<const double> y, std::vector<double>& slopes) {
    slopes.clear();
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i + 1; j < x.size(); ++j) slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
    const std::size_t mid = slopes.size() / 2;
    std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(mid), slopes.end());
    const double upper = slopes[mid];
    if (slopes.size() % 2 == 1) return upper;
    const double lower = *std::max_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

// Mann-Kendall on a series in time order: S = sum of sign(y_j - y_i), i < j,
// with the variance corrected for groups of equal values.
std::optional<double> MannKendallP(std::span<const double> y, std::vector<double>& sorted) {
    double s = 0;
    for (std::size_t i = 0; i < y.size(); ++i)
        for (std::size_t j = i + 1; j < y.size(); ++j) s += (y[j] > y[i]) - (y[j] < y[i]);
    sorted.assign(y.begin(), y.end());
    std::sort(sorted.begin(), sorted.end());
    const auto n = static_cast<double>(y.size());
    double variance = n * (n - 1) * (2 * n + 5);
    for (std::size_t start = 0; start < sorted.size();) {
        std::size_t end = start + 1;
        while (end < sorted.size() && sorted[end] == sorted[start]) ++end;
        const auto t = static_cast<double>(end - start);
        variance -= t * (t - 1) * (2 * t + 5);
        start = end;
    }
    variance /= 18.0;
    if (!(variance > 0)) return std::nullopt;
    return std::erfc(std::abs(s) / std::sqrt(variance) / std::numbers::sqrt2);
}

}  // namespace

double StudentTQuantile(double p, double df) {
    return boost::math::quantile(boost::math::students_t_distribution<double>(df), p);
}

TrendFigures FitTrend(std::span<const double> years, std::span<const double> values) {
    TrendScratch scratch;
    return FitTrend(years, values, scratch);
}

TrendFigures FitTrend(std::span<const double> years, std::span<const double> values, TrendScratch& scratch) {
    TrendFigures f;
    f.Values = static_cast<int>(values.size());
    if (values.size() < 2) return f;
    const LeastSquares fit = FitLine(years, values);
    f.MeanYear = fit.MeanX;
    f.Mean = fit.MeanY;
    f.Slope = fit.Slope * kPerDecade;
    if (values.size() > 2) {
        // The quantile costs more than the fit: each degree of freedom once per run.
        const std::size_t df = values.size() - 2;
        if (scratch.T975ByDf.size() <= df) scratch.T975ByDf.resize(df + 1, 0.0);
        if (scratch.T975ByDf[df] == 0.0) scratch.T975ByDf[df] = StudentTQuantile(0.975, static_cast<double>(df));
        const double half = scratch.T975ByDf[df] * fit.SlopeError;
        f.SlopeLow = (fit.Slope - half) * kPerDecade;
        f.SlopeHigh = (fit.Slope + half) * kPerDecade;
    }
    f.TheilSen = TheilSenSlope(years, values, scratch.Slopes) * kPerDecade;
    f.MannKendallP = MannKendallP(values, scratch.Sorted);
    return f;
}

}  // namespace cie
