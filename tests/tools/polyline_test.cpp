// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/coastlines/polyline.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>

namespace cie::gen {
namespace {

// Pins how Simplify thins a line of points, first on small hand-made lines and then on 200 random
// coasts. The table compares only the longitudes of the kept points, collected by Lons. The random
// test has no expected result to compare with: it walks the original line beside the kept one and
// measures each dropped point with DistanceToSegment.
std::vector<double> Lons(const Polyline& line) {
    std::vector<double> lons;
    for (const Point& p : line) lons.push_back(p.Lon);
    return lons;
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

// Random coasts: the kept points are the line's own, in order, ends
// included, and every point dropped between two kept ones lies within the
// tolerance of the segment that replaces it.
TEST(Simplify, KeepsTheEndsAndEveryDroppedPointWithinTheToleranceOfItsSegment) {
    // The fixed seed gives the same coasts on each run, so the trial number in a failure message
    // is enough to find the line again.
    std::mt19937 random(23);
    std::normal_distribution<double> step(0.0, 0.02);
    for (int trial = 0; trial < 200; ++trial) {
        Polyline line{{0, 0}};
        // Evaluated as 2 + ((trial * 7) % 400): trial 0 gives 2 points, trial 57 gives 401, trial
        // 58 wraps round to 8.
        const int length = 2 + trial * 7 % 400;
        for (int i = 1; i < length; ++i)
            line.push_back({line.back().Lon + 0.01 + step(random), line.back().Lat + step(random)});
        if (trial % 5 == 0) line.push_back(line.front());  // an island
        const double tolerance = 0.005 * (1 + trial % 8);
        const Polyline kept = Simplify(line, tolerance);
        ASSERT_GE(kept.size(), 2u);
        std::size_t at = 0;  // index in `line` of the last kept point
        ASSERT_EQ(kept.front().Lon, line.front().Lon);
        for (std::size_t k = 1; k < kept.size(); ++k) {
            // Searching from the point after the last match enforces the order, and keeps an
            // island's closing point from being taken for its equal first point.
            std::size_t next = at + 1;
            while (next < line.size() && (line[next].Lon != kept[k].Lon || line[next].Lat != kept[k].Lat)) {
                ASSERT_LE(DistanceToSegment(line[next], kept[k - 1], kept[k]), tolerance) << trial << " " << next;
                ++next;
            }
            ASSERT_LT(next, line.size()) << "a kept point is the line's own, in order";
            at = next;
        }
        EXPECT_EQ(at, line.size() - 1) << "the last point is kept";
    }
}

}  // namespace
}  // namespace cie::gen
