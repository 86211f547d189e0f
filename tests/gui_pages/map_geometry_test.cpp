// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_geometry.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <string>
#include <utility>

#include "engine/year_grid.h"

namespace cie {
namespace {

// Text room of a plain 10-point sans font; any room works the same way.
constexpr MapTextRoom kText{15, 30, 25, 90};
// What the layout leaves beside the map: the latitude labels on its left,
// the legend on its right, the longitude labels below it.
constexpr int kAxisLeft = kText.LatLabel + kMapTick + 4;
constexpr int kLegendWidth = 14 + kMapSwatch + 6 + kText.ClassLabel;  // the class column is the wider here
constexpr int kAxisBottom = kMapTick + 2 + kText.Line;

// A page in pixels; NoteSpace is the height kept free above the title row, so it moves the title
// row down by that much.
struct PageCase {
    int Width, Height, NoteSpace;
};

class MapLayoutOnPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(MapLayoutOnPage, TheLargestWholeCellThatFitsWithTheMapCentred) {
    const PageCase c = GetParam();
    const MapLayout l = LayOutMap(QSize(c.Width, c.Height), c.NoteSpace, kText);
    // Whole cells only: the map takes exactly its columns and rows times the cell size, and pixels
    // left over stay outside it.
    EXPECT_EQ(l.Map.size(), QSize(kLons * l.Cell, kLats * l.Cell));
    EXPECT_EQ(l.TitleRow.top(), kMapMargin + c.NoteSpace) << "the title row goes under the note";
    EXPECT_GT(l.Map.top(), l.TitleRow.bottom());
    const int roomWide = c.Width - 2 * kMapMargin - kAxisLeft - kLegendWidth;
    // Measured from the map's actual top, so the title row and the note are already taken off the
    // height.
    const int roomHigh = c.Height - l.Map.top() - kAxisBottom - kMapMargin;
    EXPECT_LE(l.Map.width(), roomWide);
    EXPECT_LE(l.Map.height(), roomHigh);
    // One direction running out is enough. At 657x465 a cell of 8 would still fit in height, but
    // its 61 columns need 488 of the 483 pixels.
    EXPECT_TRUE((l.Cell + 1) * kLons > roomWide || (l.Cell + 1) * kLats > roomHigh) << "one pixel more would not fit";
    const int leftSpare = l.Map.left() - kMapMargin - kAxisLeft;
    // QRect::right() is the last pixel inside, hence the 1. At 657x465 the map covers 72 to 498,
    // so 657 - 6 - 124 - 1 - 498 = 28, the same as on the left.
    const int rightSpare = c.Width - kMapMargin - kLegendWidth - 1 - l.Map.right();
    // An odd number of spare pixels cannot be halved, so the sides may differ by one.
    EXPECT_NEAR(leftSpare, rightSpare, 1) << "centred in the width left";
    // The legend: right of the map, its swatches one under the other below the bar.
    EXPECT_GT(l.LegendBar.left(), l.Map.right());
    EXPECT_LT(l.LegendBar.bottom(), l.NoDoseBox.top());
    EXPECT_LT(l.NoDoseBox.bottom(), l.NoFileBox.top());
    EXPECT_LE(l.NoFileBox.right() + 6 + kText.ClassLabel, c.Width - kMapMargin);
}

// Test names must be unique within a suite. The note is part of the name because 657x465 occurs
// twice, giving 657x465_note0 and 657x465_note60.
std::string PageName(const ::testing::TestParamInfo<PageCase>& info) {
    const PageCase& c = info.param;
    return std::to_string(c.Width) + "x" + std::to_string(c.Height) + "_note" + std::to_string(c.NoteSpace);
}

// The shapes make different directions the limit: 1200x500 runs out of height first, 500x900 out
// of width.
INSTANTIATE_TEST_SUITE_P(Pages, MapLayoutOnPage,
                         ::testing::Values(PageCase{657, 465, 0}, PageCase{657, 465, 60}, PageCase{900, 700, 0},
                                           PageCase{1200, 500, 0}, PageCase{500, 900, 0}, PageCase{420, 260, 0}),
                         PageName);

TEST(MapLayout, TheTabPageSizeGivesSevenPixelCells) {
    // 657 - 12 - 38 - 124 = 483 pixels wide (7 a cell, 56 spare), 465 - 36 -
    // 21 - 6 = 402 high (8 a cell).
    const MapLayout l = LayOutMap(QSize(657, 465), 0, kText);
    EXPECT_EQ(l.Cell, 7);
    // 28 is half of the 56 spare pixels.
    EXPECT_EQ(l.Map.topLeft(), QPoint(kMapMargin + kAxisLeft + 28, 36));
}

TEST(MapLayout, ATinyPageStillHasCellsOfOnePixel) {
    // The margins, axis and legend alone are wider than 40 pixels, so the room is negative and the
    // cell size stops at 1. The map is then larger than the page, which is why this size is not
    // among the pages whose fit is checked above.
    const MapLayout l = LayOutMap(QSize(40, 30), 0, kText);
    EXPECT_EQ(l.Cell, 1);
    EXPECT_EQ(l.Map.size(), QSize(kLons, kLats));
}

class CellProjection : public ::testing::TestWithParam<PageCase> {};

// Goes from cell to rectangle and back to cell for the whole grid, so CellRect and CellAt have to
// agree on every boundary.
TEST_P(CellProjection, EveryPixelOfACellIsThatCellNorthUpWestLeft) {
    const MapLayout l = LayOutMap(QSize(GetParam().Width, GetParam().Height), GetParam().NoteSpace, kText);
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const QRect r = CellRect(l, lat, lon);
            ASSERT_EQ(r.size(), QSize(l.Cell, l.Cell));
            // The opposite corners catch a boundary that is one pixel off. On the 40x30 page a
            // cell is one pixel and all three points coincide.
            for (const QPoint at : {r.topLeft(), r.bottomRight(), r.center()})
                ASSERT_EQ(CellAt(l, at), std::pair(lat, lon)) << lat << " " << lon;
            // The last column has no eastern neighbour: CellRect gives an empty rectangle there,
            // with no edge to compare.
            if (lon < kLastLon) {
                ASSERT_EQ(CellRect(l, lat, lon + 1).left(), r.right() + 1) << "east is right";
            }
            if (lat < kLastLat) {
                // Page y grows downwards, so the row to the north ends one pixel above this one.
                ASSERT_EQ(CellRect(l, lat + 1, lon).bottom() + 1, r.top()) << "north is up";
            }
        }
    }
    // With the neighbours touching, these two corners show that the cells fill the map's box
    // exactly.
    EXPECT_EQ(CellRect(l, kLastLat, kFirstLon).topLeft(), l.Map.topLeft());
    EXPECT_EQ(CellRect(l, kFirstLat, kLastLon).bottomRight(), l.Map.bottomRight());
    // One pixel outside each side in turn: left, above, right, below.
    for (const QPoint off : {l.Map.topLeft() - QPoint(1, 0), l.Map.topLeft() - QPoint(0, 1),
                             l.Map.bottomRight() + QPoint(1, 0), l.Map.bottomRight() + QPoint(0, 1)})
        EXPECT_EQ(CellAt(l, off), std::nullopt) << off.x() << "," << off.y();
}

INSTANTIATE_TEST_SUITE_P(Pages, CellProjection,
                         ::testing::Values(PageCase{657, 465, 0}, PageCase{1200, 900, 40}, PageCase{40, 30, 0}),
                         PageName);

// A plain TEST may share the fixture's name, since the parameterized tests are registered as
// Pages/CellProjection.
TEST(CellProjection, PlacesOutsideTheGridHaveNoRectangle) {
    const MapLayout l = LayOutMap(QSize(657, 465), 0, kText);
    // Each place is outside in one coordinate only, so each of the four edges is tested by itself.
    for (const auto& [lat, lon] : {std::pair{30, 0}, std::pair{81, 0}, std::pair{50, -26}, std::pair{50, 36}}) {
        EXPECT_TRUE(CellRect(l, lat, lon).isEmpty()) << lat << " " << lon;
        EXPECT_TRUE(GridCellRect(l.Cell, lat, lon).isEmpty()) << lat << " " << lon;
    }
}

TEST(CellProjection, ARegionSpansItsCornerCellsAndAPointIsMovedOntoTheMap) {
    const MapLayout l = LayOutMap(QSize(657, 465), 0, kText);
    // South, north, west, east, with both ends included: 16 rows by 21 columns, so 147 by 112
    // pixels at 7 a cell.
    const QRect box = RegionRect(l, Region{40, 55, -5, 15});
    EXPECT_EQ(box.topLeft(), CellRect(l, 55, -5).topLeft());
    EXPECT_EQ(box.bottomRight(), CellRect(l, 40, 15).bottomRight());
    EXPECT_EQ(IntoMap(l, QPoint(0, 0)), l.Map.topLeft());
    // The far corner is the last pixel inside the map, so a point moved there still belongs to a
    // cell.
    EXPECT_EQ(IntoMap(l, QPoint(5000, 5000)), l.Map.bottomRight());
    const QPoint inside = CellRect(l, 50, 0).center();
    EXPECT_EQ(IntoMap(l, inside), inside);
}

TEST(CellProjection, TicksStandOnTheMiddleOfTheirRowAndColumn) {
    const MapLayout l = LayOutMap(QSize(657, 465), 0, kText);  // 7-pixel cells
    // Of the pixels 0 to 6 of a 7-pixel cell, 3 is the middle one.
    EXPECT_EQ(RowMiddle(l, 50), CellRect(l, 50, 0).top() + 3);
    EXPECT_EQ(ColumnMiddle(l, -20), CellRect(l, 50, -20).left() + 3);
    // BarRow takes a share of the bar counted from its foot, so a larger share gives a smaller y.
    EXPECT_EQ(BarRow(l, 0.0), l.LegendBar.bottom());
    EXPECT_EQ(BarRow(l, 1.0), l.LegendBar.top());
}

// Where a point of the lines (degrees) lands at `cell` pixels a cell: cell
// (lat, lon) covers lat-0.5..lat+0.5 and lon-0.5..lon+0.5 degrees.
QPointF Projected(QPointF degrees, int cell) {
    // Relative to the grid's north-west corner, not to the page. At 7 pixels a cell, 50 N 0 E
    // lands at (25.5 * 7, 30.5 * 7) = (178.5, 213.5), the middle of that cell.
    return {(degrees.x() - (kFirstLon - 0.5)) * cell, (kLastLat + 0.5 - degrees.y()) * cell};
}

TEST(MapLinesAtACellSize, ProjectedLikeTheCellsAndScaledWithThem) {
    struct Case {
        const char* Name;
        // A reference into the line set below, which lives until the end of the test.
        const QList<QPolygonF>& Lines;
        QPainterPath (*At)(int);
    };
    const MapLineSet& lines = GridMapLines();
    for (const Case& c : {Case{"coastlines", lines.Coast, &CoastlinesAt}, Case{"borders", lines.Borders, &BordersAt}}) {
        const QPainterPath unit = c.At(1);
        // Makes sure there is something to compare, and that taking the first and last element is
        // valid.
        ASSERT_GT(unit.elementCount(), 100) << c.Name;
        for (const int cell : {1, 7, 12}) {
            const QPainterPath path = c.At(cell);
            // No points are dropped at small sizes; the comparison by index further down depends
            // on this.
            ASSERT_EQ(path.elementCount(), unit.elementCount()) << c.Name;
            const QPainterPath::Element first = path.elementAt(0), end = path.elementAt(path.elementCount() - 1);
            EXPECT_TRUE(first.isMoveTo()) << c.Name;
            // The ends tie the path to real coordinates. Scaling alone would also hold for a path
            // shifted in proportion to the cell size.
            EXPECT_NEAR(first.x, Projected(c.Lines.front().front(), cell).x(), 1e-9) << c.Name << " cell " << cell;
            EXPECT_NEAR(first.y, Projected(c.Lines.front().front(), cell).y(), 1e-9) << c.Name << " cell " << cell;
            EXPECT_NEAR(end.x, Projected(c.Lines.back().back(), cell).x(), 1e-9) << c.Name << " cell " << cell;
            EXPECT_NEAR(end.y, Projected(c.Lines.back().back(), cell).y(), 1e-9) << c.Name << " cell " << cell;
            for (int i = 0; i < path.elementCount(); ++i) {
                ASSERT_NEAR(path.elementAt(i).x, cell * unit.elementAt(i).x, 1e-9) << c.Name << " " << i;
                ASSERT_NEAR(path.elementAt(i).y, cell * unit.elementAt(i).y, 1e-9) << c.Name << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace cie

namespace cie {
namespace {

// The name becomes the test's name, so it has no spaces. The view's point is longitude first, then
// latitude.
struct ViewCase {
    const char* Name;
    MapView View;
};

class ViewedCells : public ::testing::TestWithParam<ViewCase> {};

// Under a projection cells are not whole squares: their edges are rounded,
// and the pixel a click lands on must be the cell drawn there.
TEST_P(ViewedCells, EveryPixelOfADrawnCellIsThatCellAndNeighboursShareTheirEdges) {
    const MapLayout l = LayOutViewedMap(QSize(820, 760), 0, kText, GetParam().View);
    // Without a view the layout would have whole square cells, and the rounded edges would go
    // untested.
    ASSERT_TRUE(l.View.has_value());
    // Counts the cells that reach the map's box, so that a view showing none cannot pass by
    // skipping everything.
    int seen = 0;
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const QRect r = CellRect(l, lat, lon);
            // Neighbours must share one rounded edge. Edges at 0, 7.4, 14.8 and 22.2 become 0, 7,
            // 15 and 22: widths of 7, 8 and 7 without gap or overlap. This is checked for cells
            // off the map too.
            if (lon < kLastLon) {
                ASSERT_EQ(CellRect(l, lat, lon + 1).left(), r.right() + 1) << "east is right";
            }
            if (lat < kLastLat) {
                ASSERT_EQ(CellRect(l, lat + 1, lon).bottom() + 1, r.top()) << "north is up";
            }
            // CellRect does not clip to the map, so only the part inside the box is asked about.
            const QRect shown = r.intersected(l.Map);
            if (shown.isEmpty()) continue;
            ++seen;
            for (const QPoint at : {shown.topLeft(), shown.bottomRight(), shown.center()})
                ASSERT_EQ(CellAt(l, at), std::pair(lat, lon)) << GetParam().Name << " " << lat << " " << lon;
        }
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(CellAt(l, l.Map.topLeft() - QPoint(1, 1)), std::nullopt) << "off the map's box";
}

INSTANTIATE_TEST_SUITE_P(Views, ViewedCells,
                         ::testing::Values(ViewCase{"whole", WholeGrid(GridDegreeBox())},
                                           ViewCase{"zoomed_at_60N", {{5.3, 60.2}, 3.7}},
                                           ViewCase{"deep_in_the_south_west", {{-24, 32}, 16}}),
                         [](const auto& c) { return std::string(c.param.Name); });

TEST(ViewedCells, BeyondTheGridsEdgeThereIsNoCellAndTheLinesFollowTheCells) {
    // Panned to the north-west corner: the box shows land beyond the grid.
    const MapLayout l = LayOutViewedMap(QSize(820, 760), 0, kText, {{-25.5, 80.5}, 4});
    // The grid's corner at the box's middle: beyond it to the north-west no
    // cell, just south-east of it the corner cell.
    EXPECT_EQ(CellAt(l, l.Map.center() - QPoint(3, 3)), std::nullopt);
    // Inside the map's box but outside the grid: being on the map is not enough to be on a cell.
    EXPECT_EQ(CellAt(l, l.Map.topLeft() + QPoint(2, 2)), std::nullopt);
    EXPECT_EQ(CellAt(l, l.Map.center() + QPoint(3, 3)), std::pair(kLastLat, kFirstLon));
    const QTransform toPage = *DegreesToPage(l);
    const QRect corner = CellRect(l, kLastLat, kFirstLon);
    // Half a degree out from the cell's middle is its outer corner. The transform keeps fractions
    // while the rectangle is rounded to pixels, so they may be half a pixel apart.
    EXPECT_NEAR(toPage.map(QPointF(kFirstLon - 0.5, kLastLat + 0.5)).x(), corner.left(), 0.5);
    EXPECT_NEAR(toPage.map(QPointF(kFirstLon - 0.5, kLastLat + 0.5)).y(), corner.top(), 0.5);
    EXPECT_FALSE(DegreesToPage(LayOutMap(QSize(657, 465), 0, kText)).has_value()) << "the page's whole cells";
}

TEST(ViewedCells, ThePathsAreThePolylinesEveryPointOnce) {
    const MapLineSet& lines = GridMapLines();
    for (const auto& [polylines, path] :
         {std::pair{&lines.Coast, CoastlinesAt(1)}, std::pair{&lines.Borders, BordersAt(1)}}) {
        // Runs on across the polylines, as the path holds them one after another in the same
        // order.
        int element = 0;
        for (const QPolygonF& line : *polylines) {
            for (qsizetype i = 0; i < line.size(); ++i, ++element) {
                ASSERT_LT(element, path.elementCount());
                const QPainterPath::Element e = path.elementAt(element);
                // A missing move would draw a line from the end of one polyline to the start of
                // the next.
                ASSERT_EQ(e.isMoveTo(), i == 0) << "a polyline starts with a move, and only there";
                ASSERT_NEAR(e.x, Projected(line[i], 1).x(), 1e-9);
                ASSERT_NEAR(e.y, Projected(line[i], 1).y(), 1e-9);
            }
        }
        // The check inside the loop catches a path that is too short, this one a path with extra
        // elements.
        EXPECT_EQ(element, path.elementCount()) << "every point, once";
    }
}

TEST(GridMapLines, TheGridsBoxAndADegreeBeyondAndNothingFarther) {
    const MapLineSet& lines = GridMapLines();
    ASSERT_GT(lines.Coast.size(), 100);
    ASSERT_GT(lines.Borders.size(), 20);
    // Each run keeps the segment that crosses the box's edge; none is as
    // long as the 10 degrees of a tile.
    const QRectF beyond(kFirstLon - 1.5 - 10, kFirstLat - 1.5 - 10, kLons + 3 + 20, kLats + 3 + 20);
    for (const QList<QPolygonF>* set : {&lines.Coast, &lines.Borders})
        for (const QPolygonF& line : *set) {
            // A single point would draw nothing.
            ASSERT_GE(line.size(), 2);
            for (const QPointF& p : line) ASSERT_TRUE(beyond.contains(p)) << p.x() << " " << p.y();
        }
    // The same lines as asked for by the box itself.
    const MapLineSet asked = MapLinesWithin({kFirstLon - 1.5, kLastLon + 1.5, kFirstLat - 1.5, kLastLat + 1.5});
    // Exact equality: the same runs in the same order, with the same points.
    EXPECT_EQ(asked.Coast, lines.Coast);
    EXPECT_EQ(asked.Borders, lines.Borders);
}

TEST(MapLinesWithin, AnyBoxOfTheWorldAcrossTheAntimeridianToo) {
    // New Zealand with the Chatham Islands (176.5 W) drawn east of it.
    const MapLineSet nz = MapLinesWithin({165, 190, -50, -30});
    ASSERT_GT(nz.Coast.size(), 5);
    double west = 1e9, east = -1e9;
    for (const QPolygonF& line : nz.Coast) {
        west = std::min(west, line.boundingRect().left());
        east = std::max(east, line.boundingRect().right());
    }
    EXPECT_GT(west, 164.9);
    // 176.5 W becomes 183.5; left at -176.5, it would also fail the western limit above.
    EXPECT_GT(east, 183) << "the western hemisphere with 360 added";
    EXPECT_LT(east, 190.1);
    // A box without coast gives an empty list.
    EXPECT_TRUE(MapLinesWithin({-45, -40, 30, 35}).Coast.isEmpty()) << "the open Atlantic";
}

}  // namespace
}  // namespace cie
