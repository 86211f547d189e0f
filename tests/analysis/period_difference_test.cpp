// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/period_difference.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/normals.h"

namespace cie {
namespace {

// Years whose every month sums to `sums[i]` (complete), July missing in the
// years listed.
std::vector<YearValues> Period(std::int32_t first, const std::vector<double>& sums,
                               const std::vector<int>& julyMissing = {}) {
    // `julyMissing` holds positions in `sums`, not calendar years: {0, 1} with `first` 1960 takes
    // July from 1960 and 1961.
    std::vector<YearValues> years;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        YearValues& y = years.emplace_back();
        y.Year = first + static_cast<std::int32_t>(i);
        for (int m = 1; m <= 12; ++m) y.Month[m] = MonthValue{true, 0, 0, sums[i], sums[i] / 30, 0.1f, 9.0f};
        for (const int k : julyMissing)
            if (static_cast<std::size_t>(k) == i) y.Month[7].Complete = false;
        // Has to follow the July flag: the annual sum is formed here from the twelve months, and
        // one incomplete month leaves it empty.
        FinishYear(y);
    }
    return years;
}

TEST(ComparePeriods, ChangeOfTheNormalsWithWelchsTest) {
    const std::vector<YearValues> a = Period(1960, {10, 12, 14, 12, 12}), b = Period(1990, {13, 15, 17, 15, 15});
    const ClimateRules rules;
    const CellChange c = ChangeOf(a, NormalsOf(a, 5, rules), b, NormalsOf(b, 5, rules));
    // July of A is (10 + 12 + 14 + 12 + 12) / 5 = 12, of B 75 / 5 = 15.
    EXPECT_DOUBLE_EQ(*c.Month[7].A, 12.0);
    EXPECT_DOUBLE_EQ(*c.Month[7].B, 15.0);
    EXPECT_DOUBLE_EQ(*c.Month[7].Difference, 3.0);
    EXPECT_EQ(c.Month[7].YearsA, 5);
    // Each of the twelve months rises by 3, so the annual sums rise by 12 x 3 = 36.
    EXPECT_DOUBLE_EQ(*c.Annual.Difference, 36.0);
    // By hand: both variances 2, so t = 3 / sqrt(2/5 + 2/5) = 3.3541 with
    // 8 degrees of freedom: two-sided p = 0.010019 (t tables).
    ASSERT_TRUE(c.Month[7].P);
    EXPECT_NEAR(*c.Month[7].P, 0.0100190, 1e-6);
}

TEST(ComparePeriods, TooFewCompleteYearsLeaveTheChangeEmpty) {
    // July complete in 3 of 5 years of A: below 80 %, no normal, no change.
    const std::vector<YearValues> a = Period(1960, {10, 12, 14, 12, 12}, {0, 1}),
                                  b = Period(1990, {13, 15, 17, 15, 15});
    const ClimateRules rules;
    const CellChange c = ChangeOf(a, NormalsOf(a, 5, rules), b, NormalsOf(b, 5, rules));
    EXPECT_EQ(c.Month[7].A, std::nullopt);
    EXPECT_EQ(c.Month[7].Difference, std::nullopt);
    // The count of complete years is reported even where it is too small for a normal: 3 of 5 is
    // 60 %.
    EXPECT_EQ(c.Month[7].YearsA, 3);
    // Each month is judged by itself, so June keeps its change although July has none.
    EXPECT_TRUE(c.Month[6].Difference);
    EXPECT_EQ(c.Annual.Difference, std::nullopt) << "the years without July have no annual sum";
}

TEST(ComparePeriods, WelchNeedsTwoValuesAndSomeSpread) {
    const std::vector<double> one{1}, two{1, 2}, flat{3, 3, 3};
    EXPECT_EQ(WelchP(one, two), std::nullopt);
    // Without spread in either sample the standard error is 0 and t has no value. One sample with
    // spread is enough: `flat` against `two` gives sqrt(0 / 3 + 0.5 / 2) = 0.5, so t = 1.5 / 0.5 =
    // 3.
    EXPECT_EQ(WelchP(flat, flat), std::nullopt);
    EXPECT_TRUE(WelchP(flat, two));
}

}  // namespace
}  // namespace cie
