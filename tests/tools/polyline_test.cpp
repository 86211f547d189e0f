// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/coastlines/polyline.h"

#include <gtest/gtest.h>

namespace cie::gen {
namespace {

constexpr Box kBox{0, 10, 0, 10};

std::vector<double> Lons(const Polyline& line) {
    std::vector<double> lons;
    for (const Point& p : line) lons.push_back(p.Lon);
    return lons;
}

TEST(ClipToBox, KeepsTheRunsInsideWithTheirNeighboursOutside) {
    struct Case {
        const char* Rule;
        Polyline Line;
        std::vector<std::vector<double>> Runs;  // longitudes of each run
    };
    const Case cases[] = {
        {"all inside stays whole", {{1, 5}, {2, 5}, {3, 5}}, {{1, 2, 3}}},
        {"all outside gives nothing", {{-3, 5}, {-2, 5}, {-1, 5}}, {}},
        {"entering keeps the point before", {{-2, 5}, {-1, 5}, {1, 5}, {2, 5}}, {{-1, 1, 2}}},
        {"leaving keeps the point after", {{8, 5}, {9, 5}, {11, 5}, {12, 5}}, {{8, 9, 11}}},
        {"out and back in splits the line", {{1, 5}, {11, 5}, {12, 5}, {13, 5}, {9, 5}}, {{1, 11}, {13, 9}}},
        {"one step outside does not split", {{1, 5}, {11, 5}, {9, 5}}, {{1, 11, 9}}},
        {"a lone point inside is no line", {{5, 5}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Polyline> runs = ClipToBox(c.Line, kBox);
        ASSERT_EQ(runs.size(), c.Runs.size()) << c.Rule;
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(Lons(runs[i]), c.Runs[i]) << c.Rule;
    }
}

TEST(Simplify, DropsOnlyPointsWithinTheTolerance) {
    struct Case {
        const char* Rule;
        Polyline Line;
        double Tolerance;
        std::vector<double> Kept;
    };
    const Case cases[] = {
        {"a straight line keeps its ends", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.01, {0, 3}},
        {"a small wiggle goes", {{0, 0}, {1, 0.05}, {2, 0}}, 0.1, {0, 2}},
        {"a wiggle above the tolerance stays", {{0, 0}, {1, 0.5}, {2, 0}}, 0.1, {0, 1, 2}},
        {"two points stay as they are", {{0, 0}, {1, 1}}, 5, {0, 1}},
        {"a closed ring keeps its far point", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0.1, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lons(Simplify(c.Line, c.Tolerance)), c.Kept) << c.Rule;
}

}  // namespace
}  // namespace cie::gen
