// SPDX-License-Identifier: GPL-3.0-or-later
// The map window's zoom, pan and aspect without Qt: app/map_view.cpp alone.
#include "app/map_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cie {
namespace {

// The grid's outer edges: 31..80 N, 25 W..35 E, half a cell beyond each.
constexpr DegreeBox kGrid{-25.5, 35.5, 30.5, 80.5};
// The window in pixels, wider than high; its middle is (400, 300).
constexpr double kW = 800, kH = 600;

// The ratio follows from the centre's latitude: at 60 N the cosine is 0.5, so a degree of
// longitude gets half the pixels of a degree of latitude. ProjectView must agree with LonAspect on
// it.
TEST(MapView, ADegreeOfLongitudeIsCosLatitudeAsWideAsOneOfLatitude) {
    struct Case {
        double Lat, Aspect;
    };
    // The root of 0.5 is the cosine of 45 degrees; for 80 the degrees are turned into radians
    // first, as std::cos expects.
    const Case cases[] = {{60, 0.5}, {0, 1}, {45, std::sqrt(0.5)}, {80, std::cos(80 * std::numbers::pi / 180)}};
    for (const Case& c : cases) {
        EXPECT_NEAR(LonAspect(c.Lat), c.Aspect, 1e-12) << c.Lat;
        const MapProjection p = ProjectView({{5, c.Lat}, 3}, kGrid, kW, kH);
        EXPECT_NEAR(p.PixelsPerLon / p.PixelsPerLat, c.Aspect, 1e-12) << "at a centre of " << c.Lat << " N";
    }
}

TEST(MapView, AtZoomOneTheWholeGridFitsAndFillsOneSide) {
    // The grid spans 61 by 50 degrees. Centred at 55.5 N, where the cosine is about 0.57, it is
    // some 0.69 times as wide as high, so 800 by 600 is filled in height and 300 by 900 in width.
    for (const auto& [w, h] : {std::pair{kW, kH}, std::pair{300.0, 900.0}}) {
        const MapProjection p = ProjectView(WholeGrid(kGrid), kGrid, w, h);
        const PixelPoint nw = ToPixels(p, {kGrid.West, kGrid.North});
        const PixelPoint se = ToPixels(p, {kGrid.East, kGrid.South});
        EXPECT_GE(nw.X, -1e-9);
        EXPECT_GE(nw.Y, -1e-9);
        EXPECT_LE(se.X, w + 1e-9);
        EXPECT_LE(se.Y, h + 1e-9);
        EXPECT_TRUE(std::abs(se.X - nw.X - w) < 1e-9 || std::abs(se.Y - nw.Y - h) < 1e-9) << w << "x" << h;
    }
}

TEST(MapView, PixelsAndDegreesAreEachOthersInverse) {
    const MapProjection p = ProjectView({{10, 62}, 2.5}, kGrid, kW, kH);
    for (const GeoPoint g : {GeoPoint{10, 62}, GeoPoint{-25, 31}, GeoPoint{35.5, 80.5}, GeoPoint{0.25, 50.75}}) {
        const GeoPoint back = ToDegrees(p, ToPixels(p, g));
        EXPECT_NEAR(back.Lon, g.Lon, 1e-9);
        EXPECT_NEAR(back.Lat, g.Lat, 1e-9);
    }
    const PixelPoint middle = ToPixels(p, {10, 62});
    EXPECT_DOUBLE_EQ(middle.X, kW / 2) << "the centre at the middle";
    EXPECT_DOUBLE_EQ(middle.Y, kH / 2);
    // Pixel rows count downwards, so a place further north has the smaller Y.
    EXPECT_LT(ToPixels(p, {10, 63}).Y, middle.Y) << "north up";
    EXPECT_GT(ToPixels(p, {11, 62}).X, middle.X) << "east right";
}

TEST(MapView, AZoomKeepsThePlaceUnderThePointerThere) {
    struct Case {
        const char* Rule;
        MapView From;
        PixelPoint At;
        double Factor;
    };
    const Case cases[] = {
        {"in about the middle", WholeGrid(kGrid), {400, 300}, 2},
        {"in about a corner, the aspect changing with the centre", WholeGrid(kGrid), {120, 80}, 1.25},
        {"out, off the middle", {{0, 45}, 8}, {650, 420}, 0.5},
        {"in from far north", {{20, 75}, 3}, {300, 200}, 1.5},
    };
    for (const Case& c : cases) {
        // The place is taken with the view before the zoom and projected again with the one after
        // it. A zoom off the middle moves the centre's latitude and so the width of a degree of
        // longitude; X comes back right only if the new aspect was used.
        const GeoPoint under = ToDegrees(ProjectView(c.From, kGrid, kW, kH), c.At);
        const MapView zoomed = ZoomedAbout(c.From, kGrid, kW, kH, c.At, c.Factor);
        EXPECT_DOUBLE_EQ(zoomed.Zoom, c.From.Zoom * c.Factor) << c.Rule;
        const PixelPoint now = ToPixels(ProjectView(zoomed, kGrid, kW, kH), under);
        EXPECT_NEAR(now.X, c.At.X, 1e-9) << c.Rule;
        EXPECT_NEAR(now.Y, c.At.Y, 1e-9) << c.Rule;
    }
}

TEST(MapView, TheZoomStaysWithinItsBoundsAndTheCentreInsideTheGrid) {
    EXPECT_EQ(ZoomedAbout(WholeGrid(kGrid), kGrid, kW, kH, {400, 300}, 0.5).Zoom, kMinMapZoom)
        << "no smaller than the whole grid";
    // 12 times 4 would be 48, so the result has to be cut to the upper bound.
    EXPECT_EQ(ZoomedAbout({{5, 55}, 12}, kGrid, kW, kH, {400, 300}, 4).Zoom, kMaxMapZoom);
    // A pan far past the grid's edge stops with the centre on it.
    const MapView panned = Anchored({{5, 55}, 2}, kGrid, kW, kH, {5, 55}, {-5000, -5000});
    // Pulling the place up and to the left sends the centre south-east. Exact equality holds
    // because the centre is set to the edge itself.
    EXPECT_EQ(panned.Centre.Lat, kGrid.South);
    EXPECT_EQ(panned.Centre.Lon, kGrid.East);
}

TEST(MapView, APanPutsThePlaceGrabbedUnderThePointer) {
    const MapView from{{5, 55}, 3};
    const GeoPoint grabbed = ToDegrees(ProjectView(from, kGrid, kW, kH), {300, 250});
    // From (300, 250) the pointer goes 120 pixels right and 100 up.
    const PixelPoint to{420, 150};
    const MapView panned = Anchored(from, kGrid, kW, kH, grabbed, to);
    const PixelPoint now = ToPixels(ProjectView(panned, kGrid, kW, kH), grabbed);
    EXPECT_NEAR(now.X, to.X, 1e-9);
    EXPECT_NEAR(now.Y, to.Y, 1e-9);
    EXPECT_EQ(panned.Zoom, from.Zoom);
    EXPECT_LT(panned.Centre.Lat, from.Centre.Lat) << "the map dragged up shows more of the south";
    EXPECT_LT(panned.Centre.Lon, from.Centre.Lon) << "and dragged right more of the west";
}

TEST(MapView, TickStepIsTheSmallestThatKeepsLabelsApart) {
    struct Case {
        double PixelsPerDegree, MinPixels;
        int Step;
    };
    // The steps are 1, 2, 5 and 10. At 15 pixels a degree a step of 2 gives exactly 30, which is
    // enough; at 4 a step of 5 gives 20, so 10 is taken. At 1 even 10 gives too little, and 10
    // stays the answer.
    const Case cases[] = {{40, 30, 1}, {20, 30, 2}, {10, 30, 5}, {4, 30, 10}, {1, 30, 10}, {15, 30, 2}};
    for (const Case& c : cases) EXPECT_EQ(TickStep(c.PixelsPerDegree, c.MinPixels), c.Step) << c.PixelsPerDegree;
}

}  // namespace
}  // namespace cie
