// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/false_discovery.h"

#include <gtest/gtest.h>

namespace cie {
namespace {

TEST(FalseDiscovery, AdjustedPValuesOfBenjaminiAndHochberg) {
    // Five tests and one cell without a test; by hand: sorted p 0.01 0.02
    // 0.03 0.04 0.5 give m/k p = 0.05 0.05 0.05 0.05 0.5, each the
    // minimum over the larger ranks.
    const std::vector<std::optional<double>> p{0.04, std::nullopt, 0.01, 0.5, 0.03, 0.02};
    const std::vector<std::optional<double>> q = FalseDiscoveryAdjusted(p);
    const std::vector<std::optional<double>> want{0.05, std::nullopt, 0.05, 0.5, 0.05, 0.05};
    ASSERT_EQ(q.size(), want.size());
    for (std::size_t i = 0; i < q.size(); ++i) {
        ASSERT_EQ(q[i].has_value(), want[i].has_value()) << i;
        if (q[i]) {
            EXPECT_NEAR(*q[i], *want[i], 1e-15) << i;
        }
    }
}

TEST(FalseDiscovery, ManyChanceHitsAreNotSignificantOverTheField) {
    // 100 cells with p spread evenly over 0..1, as under no trend anywhere:
    // five fall below 0.05 by chance, none survives the false discovery rate.
    std::vector<std::optional<double>> p;
    for (int i = 1; i <= 100; ++i) p.push_back(i / 100.0 - 0.005);
    int local = 0, field = 0;
    const std::vector<std::optional<double>> q = FalseDiscoveryAdjusted(p);
    for (std::size_t i = 0; i < p.size(); ++i) {
        local += *p[i] < 0.05;
        field += *q[i] <= kFieldFdrLevel;
    }
    EXPECT_EQ(local, 5);
    EXPECT_EQ(field, 0);
}

}  // namespace
}  // namespace cie
