// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/annual_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cie {
namespace {

// Fills the slots of impossible dates such as 31 April too, so a sum that ignored the calendar
// would come out above 365.
CellYearDoses AllDays(float dose) {
    CellYearDoses doses{};
    for (auto& month : doses) month.fill(dose);
    return doses;
}

TEST(AnnualSumOf, SumsTheValidDosesOfTheCalendarsDaysOnly) {
    struct Case {
        const char* Rule;
        int Year;
        int Month, Day;  // one changed day
        float Dose;
        std::optional<double> Sum;
    };
    const Case cases[] = {
        {"365 days of 1 in a common year", 1958, 1, 1, 1.0f, 365.0},
        {"29 February counts in a year divisible by 4", 1960, 1, 1, 1.0f, 366.0},
        {"31 April is no day", 1958, 4, 31, 50.0f, 365.0},
        {"a zero dose adds nothing", 1958, 6, 1, 0.0f, 364.0},
        {"a negative dose adds nothing", 1958, 6, 1, -3.0f, 364.0},
        {"NaN adds nothing", 1958, 6, 1, std::numeric_limits<float>::quiet_NaN(), 364.0},
        {"infinity adds nothing", 1958, 6, 1, std::numeric_limits<float>::infinity(), 364.0},
    };
    for (const Case& c : cases) {
        CellYearDoses doses = AllDays(1.0f);
        // The table counts months and days from 1, the array from 0. A row that changes 1 January
        // to 1.0 leaves the year as it was.
        doses[static_cast<std::size_t>(c.Month - 1)][static_cast<std::size_t>(c.Day - 1)] = c.Dose;
        EXPECT_EQ(AnnualSumOf(c.Year, doses), c.Sum) << c.Rule;
    }
    // The braces zero the array, and a zero dose is not valid, so the answer is no value, not a
    // sum of 0.
    EXPECT_EQ(AnnualSumOf(1958, CellYearDoses{}), std::nullopt) << "a year without a valid dose is no point";
}

TEST(FitTrend, MatchesTheHandComputedLeastSquaresLine) {
    // About the means (1962, 605): x -2..2, sum of squares 10; y -5 -3 2 1 5;
    // sum of products 24: slope 2.4 a year, 24 a decade.
    const std::vector<AnnualSum> sums = {{1960, 600}, {1961, 602}, {1962, 607}, {1963, 606}, {1964, 610}};
    const auto trend = FitTrend(sums);
    ASSERT_TRUE(trend);
    EXPECT_NEAR(trend->Slope, 2.4, 1e-12);
    EXPECT_NEAR(trend->PerDecade(), 24.0, 1e-11);
    // The intercept belongs to year 0, here 605 - 2.4 x 1962 = -4103.8, so the line is checked at
    // the mean year, where a least squares line passes through the mean sum.
    EXPECT_NEAR(trend->Intercept + trend->Slope * 1962, 605.0, 1e-9);
}

TEST(FitTrend, AFallingSeriesHasANegativeSlope) {
    // Two points lie exactly on their line: -50 in ten years is -5 a year.
    const std::vector<AnnualSum> sums = {{1990, 700}, {2000, 650}};
    const auto trend = FitTrend(sums);
    ASSERT_TRUE(trend);
    EXPECT_NEAR(trend->PerDecade(), -50.0, 1e-9);
}

// With a single year, even one given twice, the squares about the mean year add up to 0 and the
// slope would be a division by zero.
TEST(FitTrend, NeedsTwoDistinctYears) {
    EXPECT_FALSE(FitTrend(std::vector<AnnualSum>{}));
    EXPECT_FALSE(FitTrend(std::vector<AnnualSum>{{1960, 600}}));
    EXPECT_FALSE(FitTrend(std::vector<AnnualSum>{{1960, 600}, {1960, 610}}));
}

}  // namespace
}  // namespace cie
