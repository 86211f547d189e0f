// SPDX-License-Identifier: GPL-3.0-or-later
// Places on a data set's own grid: its edges, the nearest cell (ties to the
// south and west), a longitude turned to a grid past 180 E, a region's cells.
#include "engine/grid_places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace cie {
namespace {

std::vector<double> Steps(double first, double step, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(first + step * i);
    return v;
}

TEST(GridPlaces, EdgesLieHalfASpacingBeyondTheCentresOrAtALoneCentre) {
    const GridEdges half = EdgesOf(CfGrid{Steps(10.25, 0.5, 100), Steps(100.25, 0.5, 120)});
    EXPECT_DOUBLE_EQ(half.South, 10.0);
    EXPECT_DOUBLE_EQ(half.North, 60.0);
    EXPECT_DOUBLE_EQ(half.West, 100.0);
    EXPECT_DOUBLE_EQ(half.East, 160.0);
    const GridEdges lone = EdgesOf(CfGrid{{45.0}, {7.5}});
    EXPECT_EQ(lone.South, 45.0);
    EXPECT_EQ(lone.North, 45.0);
    EXPECT_EQ(lone.West, 7.5);
    EXPECT_EQ(lone.East, 7.5);
}

TEST(GridPlaces, NearestCentreTakesTheLowerOfTwoEquallyNear) {
    const std::vector<double> centres = Steps(10.25, 0.5, 100);
    const struct {
        double Degrees;
        std::size_t Index;
    } cases[] = {{10.0, 0}, {10.25, 0}, {10.5, 0}, {10.51, 1}, {45.0, 69}, {45.2, 70}, {60.0, 99}, {-3.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(NearestIndex(centres, c.Degrees), c.Index) << c.Degrees;
}

TEST(GridPlaces, ALongitudeIsTurnedOnlyWhenThatBringsItIn) {
    const GridEdges pastAntimeridian{0, 10, 169.5, 190.5};
    EXPECT_EQ(OnGridLongitude(pastAntimeridian, -175), 185);
    EXPECT_EQ(OnGridLongitude(pastAntimeridian, 175), 175);
    EXPECT_EQ(OnGridLongitude(pastAntimeridian, 0), 0);  // outside either way: as it is
    const GridEdges west{0, 10, -30.5, 40.5};
    EXPECT_EQ(OnGridLongitude(west, -25), -25);
    EXPECT_EQ(OnGridLongitude(west, 335), -25);
}

TEST(GridPlaces, ARegionHoldsTheCellsWhoseCentresLieInItWithCosineWeights) {
    const CfGrid grid{Steps(10.25, 0.5, 100), Steps(100.25, 0.5, 120)};
    const RegionCells cells = CellsOf(grid, Region{44, 45, 118, 119});
    // Centres 44.25 and 44.75 N at 118.25 and 118.75 E, longitude by longitude.
    const std::size_t lats = grid.Latitudes.size();
    EXPECT_EQ(cells.Cells, (std::vector<std::size_t>{36 * lats + 68, 36 * lats + 69, 37 * lats + 68, 37 * lats + 69}));
    ASSERT_EQ(cells.Weights.size(), 4u);
    EXPECT_DOUBLE_EQ(cells.Weights[1], std::cos(44.75 * std::numbers::pi / 180.0));
    // Edges included; a box between centres holds none.
    EXPECT_EQ(CellsOf(CfGrid{Steps(40, 1, 11), Steps(0, 1, 11)}, Region{45, 45, 5, 6}).Cells.size(), 2u);
    EXPECT_TRUE(CellsOf(grid, Region{10, 10, 120, 130}).Cells.empty());
}

}  // namespace
}  // namespace cie
