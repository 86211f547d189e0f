// SPDX-License-Identifier: GPL-3.0-or-later
#include "coast/lines_within.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

namespace cie {
namespace {

// Checks ClipToBox on small hand-made lines, then LinesWithin on the coastline and border tables.
// The expected result for a box comes from a plain pass that shifts and clips every line of the
// table, and both lists are sorted before they are compared. That pass clips with ClipToBox
// itself, so the hand-made cases are what pin the clipping rules down. The remaining tests look at
// known places, at how lines meet at 180 degrees, and at boxes that are reversed or hold a NaN.
std::vector<double> Lons(const LinePiece& piece) {
    std::vector<double> lons;
    for (const LonLat& p : piece.Points) lons.push_back(p.Lon);
    return lons;
}

// Clipping picks whole segments and never cuts one at the edge, so a run may begin and end with a
// point outside the box. In the split case 1 to 11 and 13 to 9 cross the edge while 11 to 12 and
// 12 to 13 lie outside, which leaves the runs {1, 11} and {13, 9}.
TEST(ClipToBox, KeepsTheRunsThatMeetTheBoxWithTheSegmentsCrossingItsEdge) {
    constexpr LonLatBox kBox{0, 10, 0, 10};
    struct Case {
        const char* Rule;
        std::vector<LonLat> Line;
        std::vector<std::vector<double>> Runs;  // longitudes of each run
    };
    // The corner case runs from (-1, 9) to (2, 12) and meets the box just at its corner (0, 10),
    // so it also shows that the edges belong to the box. With one point outside, both neighbouring
    // segments cross the edge and share that point, so the run does not break.
    const Case cases[] = {
        {"all inside stays whole", {{1, 5}, {2, 5}, {3, 5}}, {{1, 2, 3}}},
        {"all outside gives nothing", {{-3, 5}, {-2, 5}, {-1, 5}}, {}},
        {"entering keeps the point before", {{-2, 5}, {-1, 5}, {1, 5}, {2, 5}}, {{-1, 1, 2}}},
        {"leaving keeps the point after", {{8, 5}, {9, 5}, {11, 5}, {12, 5}}, {{8, 9, 11}}},
        {"out and back in splits the line", {{1, 5}, {11, 5}, {12, 5}, {13, 5}, {9, 5}}, {{1, 11}, {13, 9}}},
        {"one step outside does not split", {{1, 5}, {11, 5}, {9, 5}}, {{1, 11, 9}}},
        {"a segment across the box with no point in it", {{-5, 5}, {15, 5}}, {{-5, 15}}},
        {"a segment across a corner", {{-1, 9}, {2, 12}}, {{-1, 2}}},
        {"a segment passing a corner outside", {{-1, 10.5}, {1, 12}}, {}},
        {"touching the edge counts", {{-2, 5}, {0, 5}, {-2, 6}}, {{-2, 0, -2}}},
        {"a lone point is no line", {{5, 5}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<LinePiece> runs = ClipToBox(c.Line, kBox);
        // Fatal, because the loop below indexes c.Runs by the number of runs found.
        ASSERT_EQ(runs.size(), c.Runs.size()) << c.Rule;
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(Lons(runs[i]), c.Runs[i]) << c.Rule;
    }
}

using Pieces = std::vector<std::vector<std::pair<double, double>>>;

// Makes the order of the pieces irrelevant, while the order of points within a piece still counts.
// Duplicates stay, so a line given twice makes the comparison fail.
Pieces Sorted(const std::vector<LinePiece>& pieces) {
    Pieces out;
    for (const LinePiece& piece : pieces) {
        out.emplace_back();
        for (const LonLat& p : piece.Points) out.back().emplace_back(p.Lon, p.Lat);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every line of every tile, each copy of the world the box overlaps,
// clipped: what the tile index must give without reading the whole table.
std::vector<LinePiece> EveryLineClipped(const TiledLines& lines, const LonLatBox& box) {
    std::vector<LinePiece> pieces;
    for (int shift = -1; shift <= 1; ++shift) {
        const double offset = 360.0 * shift;
        // The comparisons are strict so that a box that merely ends at a copy's edge does not take
        // that copy. The box -180 to 180 uses shift 0 alone; 165 to 195 uses shifts 0 and 1, since
        // 195 > 180.
        if (!(box.East > -180 + offset && box.West < 180 + offset)) continue;
        // The last entry of TileStarts is the number of lines in all tiles, so k runs over the
        // whole table without regard to tiles.
        for (std::uint32_t k = 0; k < lines.TileStarts[kLineTiles]; ++k) {
            std::vector<LonLat> line;
            // Points holds longitude and latitude in turn, in hundredths of a degree: -17650 with
            // shift 1 becomes -176.5 + 360 = 183.5. The results are compared as exact doubles, so
            // changing this arithmetic can break the equality.
            for (std::uint32_t i = lines.LineStarts[k]; i < lines.LineStarts[k + 1]; ++i)
                line.push_back({lines.Points[2 * i] / 100.0 + offset, lines.Points[2 * i + 1] / 100.0});
            for (LinePiece& piece : ClipToBox(line, box)) pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// Compares the segment's bounding rectangle with the box, so a slanting segment that just misses a
// corner can still pass. It is a check made without ClipToBox; the 1e-9 allows for rounding.
bool SegmentNearBox(LonLat a, LonLat b, const LonLatBox& box) {
    return std::max(a.Lon, b.Lon) >= box.West - 1e-9 && std::min(a.Lon, b.Lon) <= box.East + 1e-9 &&
           std::max(a.Lat, b.Lat) >= box.South - 1e-9 && std::min(a.Lat, b.Lat) <= box.North + 1e-9;
}

struct BoxCase {
    const char* Name;
    LonLatBox Box;
};

// GoogleTest finds this overload by the parameter's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.Name; }

class TileIndex : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TileIndex, GivesEveryLineThatMeetsTheBoxAndNothingFarAway) {
    const LonLatBox& box = GetParam().Box;
    for (const TiledLines& lines : {CoastlineTiles(), BorderTiles()}) {
        const std::vector<LinePiece> got = LinesWithin(lines, box);
        EXPECT_EQ(Sorted(got), Sorted(EveryLineClipped(lines, box))) << GetParam().Name;
        for (const LinePiece& piece : got) {
            // A piece needs two points to hold a segment; with fewer, the loop below would check
            // nothing.
            ASSERT_GE(piece.Points.size(), 2u);
            for (std::size_t i = 0; i + 1 < piece.Points.size(); ++i)
                ASSERT_TRUE(SegmentNearBox(piece.Points[i], piece.Points[i + 1], box))
                    << GetParam().Name << " at " << piece.Points[i].Lon << " " << piece.Points[i].Lat;
        }
    }
}

// The boxes cover edges shared with tiles, zero width and height, and both ways of writing
// longitudes across 180. The last one starts at -180.125 and so reaches an eighth of a degree into
// the copy shifted by -360. The names become parts of the test names, so they must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TileIndex,
    ::testing::Values(BoxCase{"the_Map_pages_box", {-26.5, 36.5, 29.5, 81.5}},
                      BoxCase{"edges_on_tile_edges", {-30, -10, 60, 70}},
                      BoxCase{"a_small_box_inside_one_tile", {5.5, 6.0, 53.3, 53.6}},
                      BoxCase{"a_box_of_no_area", {10, 10, 54, 54}},
                      BoxCase{"across_the_antimeridian", {165, 195, -50, -10}},
                      BoxCase{"across_it_seen_from_the_west", {-195, -165, -50, -10}},
                      BoxCase{"east_of_180_only", {180, 200, 50, 72}}, BoxCase{"the_arctic", {-180, 180, 60, 90}},
                      BoxCase{"antarctica", {-180, 180, -90, -60}}, BoxCase{"the_whole_globe", {-180, 180, -90, 90}},
                      BoxCase{"the_globe_from_0_to_360", {0, 360, -90, 90}},
                      BoxCase{"a_global_grid_starting_at_180W", {-180.125, 179.875, -90.125, 90.125}}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(LinesWithin, TheWholeGlobeGivesEveryLineOnceAndWhole) {
    for (const TiledLines& lines : {CoastlineTiles(), BorderTiles()}) {
        const std::vector<LinePiece> got = LinesWithin(lines, {-180, 180, -90, 90});
        ASSERT_EQ(got.size(), lines.TileStarts[kLineTiles]);
        std::size_t points = 0;
        for (const LinePiece& piece : got) points += piece.Points.size();
        // The end of the last line is the total number of points. Together with the equal number
        // of pieces this rules out lines that are lost, split or repeated.
        EXPECT_EQ(points, lines.LineStarts[lines.TileStarts[kLineTiles]]);
    }
}

struct Extent {
    // Starting from the infinities, the first point replaces both bounds. With no points West
    // stays above East, so the bounds tested below fail instead of passing by chance.
    double West = INFINITY, East = -INFINITY;
    std::size_t Pieces = 0;
};

Extent ExtentOf(const std::vector<LinePiece>& pieces) {
    Extent e;
    e.Pieces = pieces.size();
    for (const LinePiece& piece : pieces)
        for (const LonLat& p : piece.Points) {
            e.West = std::min(e.West, p.Lon);
            e.East = std::max(e.East, p.Lon);
        }
    return e;
}

TEST(LinesWithin, KnownPlacesLandRight) {
    EXPECT_GT(CoastlinesWithin({-25, -13, 63, 67}).size(), 3u) << "Iceland";
    EXPECT_TRUE(CoastlinesWithin({-45, -40, 30, 35}).empty()) << "open Atlantic";
    EXPECT_TRUE(BordersWithin({-45, -40, 30, 35}).empty()) << "open Atlantic";
    EXPECT_FALSE(BordersWithin({5, 10, 45, 50}).empty()) << "Switzerland's borders";
    // New Zealand seen across the antimeridian: the Chatham Islands (176.5 W)
    // east of it at 183.5, nothing thrown back to the western hemisphere.
    const Extent nz = ExtentOf(CoastlinesWithin({165, 190, -50, -30}));
    EXPECT_GT(nz.Pieces, 5u);
    EXPECT_LT(nz.West, 168.5) << "the South Island's west coast";
    EXPECT_GT(nz.East, 183) << "the Chatham Islands at +360";
    // Pieces keep their points just beyond the edge, so the bounds are the box's 165 and 190
    // widened by 0.1 degrees.
    EXPECT_LT(nz.East, 190.1);
    EXPECT_GT(nz.West, 164.9);
    // The same box from the west: the same lines, 360 degrees lower.
    EXPECT_EQ(Sorted(CoastlinesWithin({165, 190, -50, -30})).size(),
              Sorted(CoastlinesWithin({-195, -170, -50, -30})).size());
}

// Lines that GSHHG cut at the antimeridian (Fiji's Taveuni and Vanua
// Levu; Chukotka) meet there again when a box runs across it: every end at
// 180 has a partner from the other side at the same point.
TEST(LinesWithin, AcrossTheAntimeridianTheLinesJoin) {
    for (const LonLatBox box : {LonLatBox{175, 185, -20, -15}, LonLatBox{170, 190, 60, 72}}) {
        const std::vector<LinePiece> pieces = CoastlinesWithin(box);
        std::vector<std::pair<double, bool>> ends;  // latitude, from east of 180
        for (const LinePiece& piece : pieces) {
            const Extent e = ExtentOf({piece});
            // Either end of a piece may lie on the meridian. The flag tells the sides apart by
            // whether the piece reaches beyond 180 anywhere, as the end itself is at 180 for both.
            for (const LonLat& end : {piece.Points.front(), piece.Points.back()})
                if (std::abs(end.Lon - 180) < 1e-9) ends.emplace_back(end.Lat, e.East > 180);
        }
        std::size_t fromEast = 0;
        for (const auto& [lat, east] : ends) {
            fromEast += east;
            // The tolerance is a little over 0.01, the step of the stored coordinates, so partners
            // rounded to neighbouring steps still match.
            const bool partner = std::any_of(ends.begin(), ends.end(), [&](const auto& o) {
                return o.second != east && std::abs(o.first - lat) < 0.011;
            });
            EXPECT_TRUE(partner) << "an end at 180, " << lat << " N, " << (east ? "east" : "west");
        }
        // Without these two checks the loop would pass on an empty list; they demand at least one
        // end from each side.
        EXPECT_GT(fromEast, 0u) << box.South;
        EXPECT_LT(fromEast, ends.size()) << box.South;
    }
}

TEST(LinesWithin, AReversedOrEmptyBoxGivesNothing) {
    // Longitude reversed, latitude reversed, then a NaN as the west and as the north bound. Every
    // ordered comparison with NaN is false, so a check for west > east alone would let it through.
    const LonLatBox boxes[] = {{10, 5, 40, 50}, {5, 10, 50, 40}, {NAN, 10, 40, 50}, {5, 10, 40, NAN}};
    for (const LonLatBox& box : boxes) {
        EXPECT_TRUE(CoastlinesWithin(box).empty());
        EXPECT_TRUE(BordersWithin(box).empty());
    }
}

}  // namespace
}  // namespace cie
