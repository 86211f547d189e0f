// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/cell_years.h"
#include "engine/climate_month.h"
#include "engine/place_trends.h"
#include "engine/region_climate.h"

namespace cie {
namespace {

struct YearGrid {
    YearGridArray Doses{};
};

TEST(Trend, StudentQuantilesMatchTheTables) {
    struct Case {
        double Df;
        double T975;
    };
    // Two-sided 95 % critical values from the printed t tables.
    const Case cases[] = {{1, 12.7062047}, {3, 3.18244631}, {10, 2.22813885}, {43, 2.01669220}};
    for (const Case& c : cases) EXPECT_NEAR(StudentTQuantile(0.975, c.Df), c.T975, 1e-7) << c.Df;
}

// Worked by hand: x 1..5, y 2 4 5 4 5. Sxx 10, Sxy 6, Syy 6: slope 0.6/year,
// residual 2.4, standard error sqrt(2.4 / 3 / 10); ten pair slopes
// -1 0 0 1/3 2/3 3/4 1 1 1.5 2, median (2/3 + 3/4) / 2; S = 6 with two
// groups of ties, variance (300 - 36) / 18. Sen's interval (Gilbert 1987,
// 16.5): C = 1.959964 sqrt(264 / 18) = 7.50608, M1 = (10 - C) / 2 = 1.24696
// and M2 + 1 = (10 + C) / 2 + 1 = 9.75304, interpolated between the ranks.
// The p with ties: normal, continuity corrected, Z = (6 - 1) / sqrt(var).
TEST(Trend, FiguresOfAHandWorkedSeries) {
    const std::vector<double> x{1, 2, 3, 4, 5}, y{2, 4, 5, 4, 5};
    const TrendFigures f = FitTrend(x, y);
    const double half = 3.18244631 * std::sqrt(0.08);
    const double c = 1.959963984540054 * std::sqrt(264.0 / 18.0);
    const double m1 = (10 - c) / 2, m2 = (10 + c) / 2 + 1;
    EXPECT_EQ(f.Values, 5);
    EXPECT_NEAR(*f.MeanYear, 3.0, 1e-12);
    EXPECT_NEAR(*f.Mean, 4.0, 1e-12);
    EXPECT_NEAR(*f.Slope, 6.0, 1e-12);
    EXPECT_NEAR(*f.SlopeLow, 10 * (0.6 - half), 1e-6);
    EXPECT_NEAR(*f.SlopeHigh, 10 * (0.6 + half), 1e-6);
    EXPECT_NEAR(*f.TheilSen, 10 * (2.0 / 3.0 + 0.75) / 2.0, 1e-12);
    EXPECT_NEAR(*f.TheilSenLow, 10 * (-1.0 + (m1 - 1) * 1.0), 1e-9);
    EXPECT_NEAR(*f.TheilSenHigh, 10 * (1.5 + (m2 - 9) * 0.5), 1e-9);
    EXPECT_EQ(f.Kendall.S, 6);
    EXPECT_TRUE(f.Kendall.Ties);
    EXPECT_NEAR(f.Kendall.Variance, 264.0 / 18.0, 1e-12);
    EXPECT_NEAR(*f.MannKendallP, std::erfc(5.0 / std::sqrt(264.0 / 18.0) / std::sqrt(2.0)), 1e-12);
}

TEST(Trend, LeastSquaresIntervalOfANearlyPerfectLineComesFromItsResiduals) {
    // Sums near 1e8 on a line with residuals of 1e-3: syy - b sxy cancels to
    // rounding noise there, while the residuals give the true width.
    const std::vector<double> x{1960, 1961, 1962, 1963, 1964, 1965};
    const std::vector<double> e{1e-3, -1e-3, 0, 2e-3, -2e-3, 0};
    std::vector<double> y;
    for (std::size_t i = 0; i < x.size(); ++i) y.push_back(1e8 + 3.0 * (x[i] - 1960) + e[i]);
    // By hand in exact arithmetic: the residuals of the fitted line.
    long double mx = 1962.5L, sxx = 17.5L, sxy = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) my += static_cast<long double>(y[i]);
    my /= 6;
    for (std::size_t i = 0; i < x.size(); ++i) sxy += (x[i] - mx) * (static_cast<long double>(y[i]) - my);
    const long double b = sxy / sxx;
    long double rss = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double r = static_cast<long double>(y[i]) - my - b * (x[i] - mx);
        rss += r * r;
    }
    const double half = 10 * StudentTQuantile(0.975, 4) * static_cast<double>(std::sqrt(rss / 4 / sxx));
    const TrendFigures f = FitTrend(x, y);
    ASSERT_GT(half, 0);
    EXPECT_NEAR(*f.SlopeHigh - *f.Slope, half, half * 1e-3) << "not collapsed to 0";
    EXPECT_NEAR(*f.Slope - *f.SlopeLow, half, half * 1e-3);
}

// The line a chart draws: through (MeanYear, Mean) with Slope per decade.
TEST(Trend, TheLeastSquaresLinePassesThroughTheMeans) {
    struct Case {
        const char* Rule;
        std::vector<double> Years, Sums;
        double PerDecade, MeanYear, Mean;
    };
    const Case cases[] = {
        // About the means (1962, 605): years -2..2, sum of squares 10; sums
        // -5 -3 2 1 5, sum of products 24: 2.4 a year.
        {"a rising span of annual sums", {1960, 1961, 1962, 1963, 1964}, {600, 602, 607, 606, 610}, 24.0, 1962, 605},
        {"a falling pair ten years apart", {1990, 2000}, {700, 650}, -50.0, 1995, 675},
        {"years with gaps count where they are", {1960, 1961, 1963}, {100, 101, 103}, 10.0, 5884.0 / 3, 304.0 / 3},
    };
    for (const Case& c : cases) {
        const TrendFigures f = FitTrend(c.Years, c.Sums);
        ASSERT_TRUE(f.Slope && f.MeanYear && f.Mean) << c.Rule;
        EXPECT_NEAR(*f.Slope, c.PerDecade, 1e-9) << c.Rule;
        EXPECT_NEAR(*f.MeanYear, c.MeanYear, 1e-9) << c.Rule;
        EXPECT_NEAR(*f.Mean, c.Mean, 1e-9) << c.Rule;
    }
}

TEST(Trend, ShortAndFlatSeriesLeaveFiguresEmpty) {
    struct Case {
        const char* Rule;
        std::vector<double> X, Y;
        int Values;
        bool Slope, Interval, P;
    };
    const Case cases[] = {
        {"no value: nothing", {}, {}, 0, false, false, false},
        {"one value: nothing", {1960}, {5}, 1, false, false, false},
        {"two values: no interval, no p below 3 values", {1960, 1970}, {1, 2}, 2, true, false, false},
        {"all one value: no Mann-Kendall variance", {1960, 1961, 1962}, {4, 4, 4}, 3, true, true, false},
    };
    for (const Case& c : cases) {
        const TrendFigures f = FitTrend(c.X, c.Y);
        EXPECT_EQ(f.Values, c.Values) << c.Rule;
        EXPECT_EQ(f.Slope.has_value(), c.Slope) << c.Rule;
        EXPECT_EQ(f.TheilSen.has_value(), c.Slope) << c.Rule;
        EXPECT_EQ(f.SlopeLow.has_value(), c.Interval) << c.Rule;
        EXPECT_EQ(f.SlopeHigh.has_value(), c.Interval) << c.Rule;
        EXPECT_EQ(f.MannKendallP.has_value(), c.P) << c.Rule;
        EXPECT_EQ(f.MeanYear.has_value(), c.Slope) << c.Rule;
        EXPECT_EQ(f.Mean.has_value(), c.Slope) << c.Rule;
    }
    const TrendFigures two = FitTrend(std::vector<double>{1960, 1970}, std::vector<double>{1, 2});
    EXPECT_DOUBLE_EQ(*two.Slope, 1.0) << "one unit in ten years is 1 per decade";
    const TrendFigures flat = FitTrend(std::vector<double>{1960, 1961, 1962}, std::vector<double>{4, 4, 4});
    EXPECT_EQ(*flat.SlopeLow, 0.0) << "a perfect line has a zero-width interval";
}

TEST(Trend, OddPairCountTakesTheMiddleSlope) {
    // Three points: pair slopes 1, 3 and 5 per year.
    const TrendFigures f = FitTrend(std::vector<double>{0, 1, 2}, std::vector<double>{0, 1, 6});
    EXPECT_DOUBLE_EQ(*f.TheilSen, 30.0);
}

TEST(PlaceTrends, YearsWithoutASumDropOut) {
    std::vector<YearSums> years(4);
    for (int i = 0; i < 4; ++i) {
        years[static_cast<std::size_t>(i)].Year = 1960 + i;
        years[static_cast<std::size_t>(i)].Month[6] = 10.0 * i;
        years[static_cast<std::size_t>(i)].Annual = 100.0 + i;
    }
    years[2].Month[6].reset();  // a June of polar night or a missing file
    years[2].Annual.reset();
    const PlaceTrends t = TrendsOfSums(years);
    EXPECT_EQ(t.Month[6].Values, 3);
    EXPECT_DOUBLE_EQ(*t.Month[6].Slope, 100.0) << "10 a year over 1960, 1961, 1963, not pulled to 0 by 1962";
    EXPECT_EQ(t.Annual.Values, 3);
    EXPECT_DOUBLE_EQ(*t.Annual.Slope, 10.0);
    EXPECT_EQ(t.Month[1].Values, 0) << "a month with no sum in any year";
}

TEST(PlaceTrends, SumsTakeOnlyCompleteMonthsAndYears) {
    YearValues year;
    year.Year = 1970;
    for (int m = 1; m <= 12; ++m) year.Month[m] = MonthValue{true, 0, 0, 10.0 * m, 1.0, 0.5f, 2.0f};
    year.Month[4].Complete = false;
    FinishYear(year);
    const YearSums sums = SumsOf(year);
    EXPECT_EQ(sums.Year, 1970);
    EXPECT_EQ(sums.Month[3], 30.0);
    EXPECT_EQ(sums.Month[4], std::nullopt) << "an incomplete month has no sum";
    EXPECT_EQ(sums.Annual, std::nullopt) << "nor has its year";
    year.Month[4].Complete = true;
    FinishYear(year);
    EXPECT_EQ(SumsOf(year).Annual, 780.0) << "the sum of the twelve monthly sums";
}

TEST(PlaceTrends, SeasonalKendallAddsTheMonthsScores) {
    // Every month rises over five years: S = 10 each, no ties, variance
    // 5 * 4 * 15 / 18 each; the seasonal test adds both over 12 months.
    std::vector<YearSums> years(5);
    for (int i = 0; i < 5; ++i) {
        years[static_cast<std::size_t>(i)].Year = 1980 + i;
        for (int m = 1; m <= 12; ++m) years[static_cast<std::size_t>(i)].Month[m] = 10.0 * m + i;
    }
    const PlaceTrends t = TrendsOfSums(years);
    const double variance = 12 * (5.0 * 4 * 15 / 18);
    ASSERT_TRUE(t.SeasonalKendallP);
    EXPECT_NEAR(*t.SeasonalKendallP, std::erfc((120.0 - 1) / std::sqrt(variance) / std::sqrt(2.0)), 1e-12);
}

// A cell's years as the annual chart keeps them, one at a time: the same
// months and years as the analyses' one-cell region over those years.
TEST(CellYears, KeptYearsGiveTheAnalysesFiguresOfTheCell) {
    std::mt19937 rng(5);
    std::vector<std::unique_ptr<YearGrid>> grids;
    std::vector<CellYear> kept;
    const GridCell cell{67, 16};
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (std::int32_t year = 1970; year <= 1974; ++year) {
        auto& g = grids.emplace_back(std::make_unique<YearGrid>());
        ClearYearGrid(g->Doses);
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                const auto kind = rng() % 10;
                const bool night = m == 12 || m == 1;  // no dose in any year
                GridDose(g->Doses, m, d, cell) = night       ? 0.0f
                                                 : kind == 0 ? -1.0f
                                                 : kind == 1 ? kNaN
                                                             : static_cast<float>(rng() % 9000) / 997.0f;
                GridDose(g->Doses, m, d, {40, 0}) = 1.0f;  // the grid holds data in every month
            }
        kept.push_back(CellYear{year, MonthsWithDataOf(g->Doses, year), CellDosesOf(g->Doses, cell)});
    }
    const YearGridSource source = [&](std::int32_t year) -> const YearGridArray& {
        return grids[static_cast<std::size_t>(year - 1970)]->Doses;
    };
    const ClimateRules rules;
    const std::vector<YearValues> fromKept = CellYearValues(kept, rules);
    const RegionClimate region = CellClimateOf(cell, {1970, 1974}, source, rules);
    ASSERT_EQ(fromKept.size(), region.Yearly.size());
    int annual = 0;
    for (std::size_t y = 0; y < fromKept.size(); ++y) {
        ASSERT_EQ(fromKept[y].Annual.has_value(), region.Yearly[y].Annual.has_value()) << y;
        if (fromKept[y].Annual) {
            ++annual;
            EXPECT_NEAR(*fromKept[y].Annual, *region.Yearly[y].Annual, 1e-9 * *fromKept[y].Annual) << y;
        }
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(fromKept[y].Month[m].Complete, region.Yearly[y].Month[m].Complete) << y << " " << m;
    }
    EXPECT_GT(annual, 0) << "polar night keeps some years whole";
}

}  // namespace
}  // namespace cie
