// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/trend.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstddef>

namespace cie {

namespace {

constexpr double kPerDecade = 10.0;
constexpr double kZ975 = 1.959963984540054;  // the standard normal's 97.5 % quantile

struct LeastSquares {
    double MeanX = 0, MeanY = 0;
    double Slope = 0;
    double SlopeError = 0;  // of the slope; meaningful only with 3 or more values
};

LeastSquares FitLine(std::span<const double> x, std::span<const double> y) {
    const auto n = static_cast<double>(x.size());
    LeastSquares fit;
    for (std::size_t i = 0; i < x.size(); ++i) {
        fit.MeanX += x[i];
        fit.MeanY += y[i];
    }
    fit.MeanX /= n;
    fit.MeanY /= n;
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - fit.MeanX) * (x[i] - fit.MeanX);
        sxy += (x[i] - fit.MeanX) * (y[i] - fit.MeanY);
    }
    fit.Slope = sxy / sxx;
    if (x.size() > 2) {
        // From the residuals themselves: Syy - b Sxy cancels to 0 on a
        // near-perfect line, long before the fit is perfect.
        double residuals = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double r = (y[i] - fit.MeanY) - fit.Slope * (x[i] - fit.MeanX);
            residuals += r * r;
        }
        fit.SlopeError = std::sqrt(residuals / (n - 2.0) / sxx);
    }
    return fit;
}

// The 0-based positions the figures need: a rank's value is interpolated
// between the order statistics below and above it.
void AddRankPositions(double rank, std::size_t size, std::vector<std::size_t>& positions) {
    if (!(rank >= 1) || rank > static_cast<double>(size)) return;
    const auto below = static_cast<std::size_t>(std::floor(rank));
    positions.push_back(below - 1);
    if (below < size) positions.push_back(below);
}

// Puts the order statistics at positions[lo, hi) (increasing, inside
// [first, last)) in place, as a full sort would leave them: the middle one
// selected, then those on either side within their side only, so the work
// stays a few passes over the pairs instead of a sort of them.
void SelectOrderStatistics(std::vector<double>::iterator begin, std::size_t first, std::size_t last,
                           std::span<const std::size_t> positions) {
    if (positions.empty() || first >= last) return;
    const std::size_t middle = positions.size() / 2, at = positions[middle];
    std::nth_element(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(at),
                     begin + static_cast<std::ptrdiff_t>(last));
    SelectOrderStatistics(begin, first, at, positions.first(middle));
    SelectOrderStatistics(begin, at + 1, last, positions.subspan(middle + 1));
}

// The value at 1-based rank `rank` (fractional ranks interpolated) of
// `values` whose order statistics around it are in place; empty for a rank
// outside 1..size.
std::optional<double> AtRank(const std::vector<double>& values, double rank) {
    if (!(rank >= 1) || rank > static_cast<double>(values.size())) return std::nullopt;
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const double fraction = rank - static_cast<double>(below);
    if (fraction == 0 || below == values.size()) return values[below - 1];
    return values[below - 1] + fraction * (values[below] - values[below - 1]);
}

struct SenSlope {
    double Slope = 0;
    std::optional<double> Low, High;
};

// The median pair slope and, from the variance of S, its confidence
// interval: the M1-th and (M2 + 1)-th of the N' ordered slopes, M1 = (N' -
// C) / 2 and M2 = (N' + C) / 2 with C = z(0.975) sqrt(Var S) (Gilbert 1987).
SenSlope SenSlopeOf(std::span<const double> x, std::span<const double> y, double varianceOfS,
                    std::vector<double>& slopes) {
    slopes.clear();
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i + 1; j < x.size(); ++j) slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
    const auto pairs = static_cast<double>(slopes.size());
    const double median = (pairs + 1) / 2;
    const double c = varianceOfS > 0 ? kZ975 * std::sqrt(varianceOfS) : 0;
    const double low = (pairs - c) / 2, high = (pairs + c) / 2 + 1;
    std::vector<std::size_t> positions;
    AddRankPositions(median, slopes.size(), positions);
    if (varianceOfS > 0) {
        AddRankPositions(low, slopes.size(), positions);
        AddRankPositions(high, slopes.size(), positions);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    SelectOrderStatistics(slopes.begin(), 0, slopes.size(), positions);
    SenSlope sen;
    const std::size_t mid = slopes.size() / 2;
    sen.Slope = slopes.size() % 2 == 1 ? slopes[mid] : (slopes[mid - 1] + slopes[mid]) / 2.0;
    if (varianceOfS > 0) {
        const std::optional<double> lowSlope = AtRank(slopes, low), highSlope = AtRank(slopes, high);
        if (lowSlope && highSlope) {
            sen.Low = lowSlope;
            sen.High = highSlope;
        }
    }
    return sen;
}

std::optional<double> PerDecade(const std::optional<double>& perYear) {
    if (!perYear) return std::nullopt;
    return *perYear * kPerDecade;
}

}  // namespace

std::optional<double> PercentOfMean(const std::optional<double>& slope, const std::optional<double>& mean) {
    if (!slope || !mean || *mean == 0) return std::nullopt;
    return 100.0 * *slope / *mean;
}

double StudentTQuantile(double p, double df) {
    return boost::math::quantile(boost::math::students_t_distribution<double>(df), p);
}

TrendFigures FitTrend(std::span<const double> years, std::span<const double> values, SerialCorrelation serial) {
    TrendScratch scratch;
    return FitTrend(years, values, scratch, serial);
}

TrendFigures FitTrend(std::span<const double> years, std::span<const double> values, TrendScratch& scratch,
                      SerialCorrelation serial) {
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
    f.Kendall = KendallScoreOf(values);
    // Sen's slope per year first: the serial correction detrends with it.
    SenSlope sen = SenSlopeOf(years, values, f.Kendall.Variance, scratch.Slopes);
    if (serial == SerialCorrelation::HamedRao) {
        const std::optional<KendallScore> corrected = HamedRaoCorrected(f.Kendall, years, values, sen.Slope);
        if (!corrected) {
            f.TheilSen = sen.Slope * kPerDecade;
            return f;
        }
        f.Kendall = *corrected;
        sen = SenSlopeOf(years, values, f.Kendall.Variance, scratch.Slopes);
    }
    f.TheilSen = sen.Slope * kPerDecade;
    f.TheilSenLow = PerDecade(sen.Low);
    f.TheilSenHigh = PerDecade(sen.High);
    f.MannKendallP = KendallP(f.Kendall);
    return f;
}

}  // namespace cie
