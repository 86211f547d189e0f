// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/place_trends.h"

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
// residual 2.4, standard error sqrt(2.4 / 3 / 10); ten pair slopes whose
// middle two are 2/3 and 3/4; S = 6 with two pairs of ties, variance
// (300 - 36) / 18.
TEST(Trend, FiguresOfAHandWorkedSeries) {
    const std::vector<double> x{1, 2, 3, 4, 5}, y{2, 4, 5, 4, 5};
    const TrendFigures f = FitTrend(x, y);
    const double half = 3.18244631 * std::sqrt(0.08);
    EXPECT_EQ(f.Values, 5);
    EXPECT_NEAR(*f.Slope, 6.0, 1e-12);
    EXPECT_NEAR(*f.SlopeLow, 10 * (0.6 - half), 1e-6);
    EXPECT_NEAR(*f.SlopeHigh, 10 * (0.6 + half), 1e-6);
    EXPECT_NEAR(*f.TheilSen, 10 * (2.0 / 3.0 + 0.75) / 2.0, 1e-12);
    EXPECT_NEAR(*f.MannKendallP, std::erfc(6.0 / std::sqrt(264.0 / 18.0) / std::sqrt(2.0)), 1e-12);
    EXPECT_EQ(*f.MeanYear, 3.0);
    EXPECT_EQ(*f.Mean, 4.0);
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
        {"two values: no degree of freedom for the interval", {1960, 1970}, {1, 2}, 2, true, false, true},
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
    EXPECT_DOUBLE_EQ(*two.MannKendallP, std::erfc(1.0 / std::sqrt(18.0 / 18.0) / std::sqrt(2.0)));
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

TEST(PlaceTrends, SumsOfYearTakeOnlyCountedMonths) {
    StatisticsRecord s;
    ResetRun(s);
    AddValidDose(s, 3, 2, 1.5f);
    AddValidDose(s, 3, 3, 2.5f);
    const YearSums sums = SumsOfYear(1970, s);
    EXPECT_EQ(sums.Year, 1970);
    EXPECT_EQ(sums.Month[3], 4.0);
    EXPECT_EQ(sums.Month[4], std::nullopt);
    EXPECT_EQ(sums.Annual, 4.0);
}

// A year's annual sum at a cell, as the annual chart takes it: the cell's
// year accumulated into a record of its own.
TEST(PlaceTrends, AnnualSumOfACellsYearCountsItsValidDosesOnly) {
    struct Case {
        const char* Rule;
        float Dose;  // on 15 June, beside 10 days of 1 in January
        std::optional<double> Annual;
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a valid dose adds", 2.5f, 12.5},
        {"0 adds nothing", 0.0f, 10.0},
        {"a negative adds nothing", -3.0f, 10.0},
        {"NaN adds nothing", kNaN, 10.0},
    };
    auto grid = std::make_unique<YearGrid>();
    for (const Case& c : cases) {
        ClearYearGrid(grid->Doses);
        for (int d = 1; d <= 10; ++d) GridDose(grid->Doses, 1, d, 16, 48) = 1.0f;
        GridDose(grid->Doses, 6, 15, 16, 48) = c.Dose;
        GridDose(grid->Doses, 6, 15, 17, 48) = 100.0f;  // the next cell east
        StatisticsRecord year = StartOfRun(1);
        AccumulateLocation(year, grid->Doses, 48, 16);
        EXPECT_EQ(SumsOfYear(1975, year).Annual, c.Annual) << c.Rule;
    }
    // A missing year file reads as a grid of 0: no sum, so no point of 0.
    ClearYearGrid(grid->Doses);
    StatisticsRecord missing = StartOfRun(1);
    AccumulateLocation(missing, grid->Doses, 48, 16);
    EXPECT_EQ(SumsOfYear(1975, missing).Annual, std::nullopt);
}

}  // namespace
}  // namespace cie
