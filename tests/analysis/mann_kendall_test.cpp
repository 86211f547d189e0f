// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mann_kendall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cie {
namespace {

double NormalTwoSided(double z) { return std::erfc(std::abs(z) / std::sqrt(2.0)); }

TEST(MannKendall, PValuesOfShortAndLongSeries) {
    struct Case {
        const char* Rule;
        std::vector<double> Values;
        std::optional<double> P;
    };
    // Exact tails counted by hand from the permutations of n (Mahonian
    // numbers); above 10 values the continuity-corrected normal.
    const Case cases[] = {
        {"two values: no test", {1, 2}, std::nullopt},
        {"three rising: 2 x 1/6", {1, 2, 3}, 1.0 / 3.0},
        {"four rising: 2 x 1/24, not the normal 0.042", {1, 2, 3, 4}, 1.0 / 12.0},
        {"four with S = 4: 2 x 4/24", {1, 3, 2, 4}, 1.0 / 3.0},
        {"four with S = 0: capped at 1", {2, 4, 1, 3}, 1.0},
        {"five falling: 2 x 1/120", {5, 4, 3, 2, 1}, 1.0 / 60.0},
        {"eleven rising: normal with continuity correction",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         NormalTwoSided((55.0 - 1) / std::sqrt(11.0 * 10 * 27 / 18))},
        {"all one value: no variance", {3, 3, 3, 3}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> p = KendallP(KendallScoreOf(c.Values));
        ASSERT_EQ(p.has_value(), c.P.has_value()) << c.Rule;
        if (p) {
            EXPECT_NEAR(*p, *c.P, 1e-12) << c.Rule;
        }
    }
}

TEST(MannKendall, SumsEqualAtTheDataResolutionAreTies) {
    // Float sums of the same four-decimal doses added in another order
    // differ in their last bits; ranked raw, they would not be ties.
    const std::vector<double> values{10.00000000001, 12.5, 9.99999999999, 11.0};
    const KendallScore s = KendallScoreOf(values);
    EXPECT_TRUE(s.Ties);
    EXPECT_EQ(s.S, 1) << "3 rising pairs, 2 falling, the first and third value a tie";
    EXPECT_NEAR(s.Variance, (4.0 * 3 * 13 - 2.0 * 1 * 9) / 18, 1e-12);
    const std::optional<double> p = KendallP(s);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(*p, 1.0) << "ties: the continuity-corrected normal (S - 1 = 0), not the exact 0.75";
}

TEST(MannKendall, ExactTailMatchesTheCountsOfPermutations) {
    // n = 4: inversions 0..6 occur 1, 3, 5, 6, 5, 3, 1 times in 24.
    EXPECT_DOUBLE_EQ(ExactKendallTail(4, 6), 1.0 / 24);
    EXPECT_DOUBLE_EQ(ExactKendallTail(4, 2), 9.0 / 24);
    EXPECT_DOUBLE_EQ(ExactKendallTail(4, -6), 1.0);
    // n = 10, S = 45 (the identity alone) of 10! permutations.
    EXPECT_DOUBLE_EQ(ExactKendallTail(10, 45), 1.0 / 3628800);
}

TEST(MannKendall, HamedRaoWidensTheVarianceOfAPersistentSeries) {
    // A slow cycle on a weak trend: neighbouring years alike, so the
    // effective number of years is smaller and the test less sure.
    std::vector<double> years, values;
    for (int i = 0; i < 40; ++i) {
        years.push_back(1960 + i);
        values.push_back(0.05 * i + std::sin(i / 4.0));
    }
    const KendallScore plain = KendallScoreOf(values);
    const std::optional<KendallScore> corrected = HamedRaoCorrected(plain, years, values, 0.05);
    ASSERT_TRUE(corrected);
    EXPECT_TRUE(corrected->SerialCorrected);
    EXPECT_GT(corrected->Variance, plain.Variance);
    EXPECT_EQ(corrected->S, plain.S);
    EXPECT_GT(*KendallP(*corrected), *KendallP(plain));
    // White-looking noise has no significant lag: the variance stays.
    const std::vector<double> alternating{1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8};
    std::vector<double> x(alternating.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    const KendallScore a = KendallScoreOf(alternating);
    const std::optional<KendallScore> ac = HamedRaoCorrected(a, x, alternating, 0.5);
    ASSERT_TRUE(ac);
    EXPECT_LE(ac->Variance, a.Variance * 1.5);
}

TEST(MannKendall, SeasonalScoreAddsTheSeasonsThatHaveAScore) {
    const KendallScore rising{5, 10, 50.0 / 3, false, false}, falling{5, -4, 50.0 / 3, true, false};
    const KendallScore tooShort{1, 0, 0, false, false};
    const KendallScore seasons[] = {rising, falling, tooShort};
    const KendallScore total = SeasonalScore(seasons);
    EXPECT_EQ(total.S, 6);
    EXPECT_NEAR(total.Variance, 100.0 / 3, 1e-12);
    EXPECT_TRUE(total.Ties);
    EXPECT_NEAR(*SeasonalKendallP(total), NormalTwoSided(5 / std::sqrt(100.0 / 3)), 1e-12);
}

}  // namespace
}  // namespace cie
