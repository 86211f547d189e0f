// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_geometry.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "coast/lines_within.h"
#include "engine/year_grid.h"

namespace cie {

namespace {

QList<QPolygonF> PolylinesOf(const std::vector<LinePiece>& pieces) {
    QList<QPolygonF> polylines;
    polylines.reserve(static_cast<qsizetype>(pieces.size()));
    for (const LinePiece& piece : pieces) {
        // Longitude becomes x and latitude y, still in degrees with north up; the flip to pixel
        // rows is left to the transforms.
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(piece.Points.size()));
        for (const LonLat& p : piece.Points) line.append(QPointF(p.Lon, p.Lat));
        polylines.append(line);
    }
    return polylines;
}

// The lines in degrees (x east, y north); drawn through a transform to pixels.
QPainterPath PathOf(const QList<QPolygonF>& lines) {
    QPainterPath path;
    for (const QPolygonF& line : lines) {
        // Starts a new subpath, so the end of one line isn't joined to the start of the next.
        // front() needs at least one point in each line.
        path.moveTo(line.front());
        for (qsizetype i = 1; i < line.size(); ++i) path.lineTo(line[i]);
    }
    return path;
}

// Built once: the lines never change, only the scale they are drawn at.
const QPainterPath& CoastDegrees() {
    static const QPainterPath path = PathOf(GridMapLines().Coast);
    return path;
}

const QPainterPath& BorderDegrees() {
    static const QPainterPath path = PathOf(GridMapLines().Borders);
    return path;
}

// Maps degrees to a picture of the grid alone. Qt applies the call made last first, so a point is
// scaled and then shifted: x = (lon - kFirstLon + 0.5) * cell and y = (kLastLat + 0.5 - lat) *
// cell. The grid's north-west corner lands on (0, 0), and the negative scale turns north up.
QTransform DegreesToPixels(int cell) {
    QTransform toPixels;
    toPixels.translate(-(kFirstLon - 0.5) * cell, (kLastLat + 0.5) * cell);
    toPixels.scale(cell, -cell);
    return toPixels;
}

struct MapRoom {
    int Top = 0, Left = 0, Width = 0, Height = 0;  // where the map may go
    int LegendWidth = 0;
};

// Needs l.TitleRow already set, since the map starts under it. On a small page Width and Height
// can come out negative; both layouts put a lower limit on what they make of them.
MapRoom RoomOfMap(QSize page, const MapLayout& l, const MapTextRoom& text) {
    MapRoom room;
    const int axisLeft = text.LatLabel + kMapTick + 4;
    const int axisBottom = kMapTick + 2 + text.Line;
    const int barColumn = kMapSwatch + kMapTick + 3 + text.BarLabel + 6 + text.Line;
    const int classColumn = kMapSwatch + 6 + text.ClassLabel;
    room.LegendWidth = 14 + std::max(barColumn, classColumn);
    // QRect::bottom() is the last row inside, so + 1 steps out of the title row and 6 is the gap
    // below it.
    room.Top = l.TitleRow.bottom() + 1 + 6;
    room.Left = kMapMargin + axisLeft;
    room.Width = page.width() - 2 * kMapMargin - axisLeft - room.LegendWidth;
    room.Height = page.height() - room.Top - axisBottom - kMapMargin;
    return room;
}

QRect TitleRowOf(QSize page, int noteSpace, const MapTextRoom& text) {
    return QRect(kMapMargin, kMapMargin + noteSpace, std::max(0, page.width() - 2 * kMapMargin),
                 std::max(text.Line + 4, 24));
}

// The colour bar and the class swatches right of the map.
void PlaceLegend(MapLayout& l, const MapTextRoom& text) {
    const int mapHeight = l.Map.height();
    // The same gap of 14 that RoomOfMap counts into LegendWidth; change both together.
    const int legendLeft = l.Map.right() + 1 + 14;
    // Room for half of the top tick's label.
    const int barTop = l.Map.top() + text.Line / 2 + 2;
    // What is left after the lines of text and both swatches, but at least 20 pixels. A map 400
    // high with lines of 15 gives 400 - 75 - 28 = 297, and the lower swatch then ends 383 pixels
    // below the map's top. On a very low map the legend runs past the map's bottom.
    const int barHeight = std::max(20, mapHeight - 5 * text.Line - 2 * kMapSwatch);
    l.LegendBar = QRect(legendLeft, barTop, kMapSwatch, barHeight);
    l.NoDoseBox = QRect(legendLeft, l.LegendBar.bottom() + 1 + text.Line + 4, kMapSwatch, kMapSwatch);
    l.NoFileBox = QRect(legendLeft, l.NoDoseBox.bottom() + 1 + 2 * text.Line, kMapSwatch, kMapSwatch);
}

// Halves go up on both sides of zero: 2.5 gives 3 and -0.5 gives 0. std::lround would give -1 for
// the latter, and edges left of or above the map would round differently from those inside.
int Rounded(double pixel) { return static_cast<int>(std::floor(pixel + 0.5)); }

}  // namespace

MapLayout LayOutMap(QSize page, int noteSpace, const MapTextRoom& text) {
    MapLayout l;
    l.TitleRow = TitleRowOf(page, noteSpace, text);
    const MapRoom room = RoomOfMap(page, l, text);
    // The narrower direction sets the size, so the cells stay square. In a room too small for one
    // pixel a cell, the map keeps that size and runs past the room.
    l.Cell = std::max(1, std::min(room.Width / kLons, room.Height / kLats));
    const int mapWidth = l.Cell * kLons;
    const int mapHeight = l.Cell * kLats;
    // Half of the width left over: 9 spare pixels move the map 4 to the right.
    const int spare = std::max(0, room.Width - mapWidth) / 2;
    l.Map = QRect(room.Left + spare, room.Top, mapWidth, mapHeight);
    PlaceLegend(l, text);
    return l;
}

MapLayout LayOutViewedMap(QSize page, int noteSpace, const MapTextRoom& text, const MapView& view) {
    MapLayout l;
    l.TitleRow = TitleRowOf(page, noteSpace, text);
    const MapRoom room = RoomOfMap(page, l, text);
    // At least one pixel for each cell of the grid, so the projection never gets an empty or
    // negative size.
    l.Map = QRect(room.Left, room.Top, std::max(kLons, room.Width), std::max(kLats, room.Height));
    l.View = ProjectView(view, GridDegreeBox(), l.Map.width(), l.Map.height());
    // A projected cell needn't be a whole number of pixels high; this is the rounded height, while
    // CellRect and CellAt go by View.
    l.Cell = std::max(1, Rounded(l.View->PixelsPerLat));
    PlaceLegend(l, text);
    return l;
}

DegreeBox GridDegreeBox() { return {kFirstLon - 0.5, kLastLon + 0.5, kFirstLat - 0.5, kLastLat + 0.5}; }

QRect GridCellRect(int cell, int lat, int lon) {
    if (!IsGridCell(lat, lon)) return {};
    // Rows count down from the north: with cells of 10 pixels, the cell two columns east of the
    // first and one row below the top starts at (20, 10).
    return QRect((lon - kFirstLon) * cell, (kLastLat - lat) * cell, cell, cell);
}

QRect CellRect(const MapLayout& layout, int lat, int lon) {
    if (!IsGridCell(lat, lon)) return {};
    if (layout.View) {
        const PixelPoint nw = ToPixels(*layout.View, {lon - 0.5, lat + 0.5});
        const PixelPoint se = ToPixels(*layout.View, {lon + 0.5, lat - 0.5});
        // A QRect made from two points includes both, hence the - 1. An edge at 120.4 rounds to
        // 120: this cell ends at 119 and its eastern neighbour starts at 120, with no gap or
        // overlap.
        return QRect(QPoint(Rounded(nw.X), Rounded(nw.Y)), QPoint(Rounded(se.X) - 1, Rounded(se.Y) - 1))
            .translated(layout.Map.topLeft());
    }
    return GridCellRect(layout.Cell, lat, lon).translated(layout.Map.topLeft());
}

std::optional<std::pair<int, int>> CellAt(const MapLayout& layout, QPoint pos) {
    const QRect& map = layout.Map;
    if (!map.contains(pos)) return std::nullopt;
    if (layout.View) {
        // The pixel's middle, on the same side of a cell's edge as CellRect rounds it.
        const GeoPoint g = ToDegrees(*layout.View, {pos.x() - map.left() + 0.5, pos.y() - map.top() + 0.5});
        // A middle exactly on an edge goes to the northern cell here and, by the ceil below, to
        // the western one. CellRect does the same: an edge at 7.5 rounds to 8, which leaves pixel
        // 7 to the cell north or west of it.
        const int lat = static_cast<int>(std::floor(g.Lat + 0.5));
        const int lon = static_cast<int>(std::ceil(g.Lon - 0.5));
        // A view can show places beyond the grid, so a position inside Map may still have no cell.
        if (!IsGridCell(lat, lon)) return std::nullopt;
        return std::pair{lat, lon};
    }
    // Whole division finds the column: 25 pixels from the left edge with cells of 10 is column 2,
    // counted from 0.
    const int lon = kFirstLon + std::clamp((pos.x() - map.left()) / layout.Cell, 0, kLons - 1);
    const int lat = kLastLat - std::clamp((pos.y() - map.top()) / layout.Cell, 0, kLats - 1);
    return std::pair{lat, lon};
}

QPoint IntoMap(const MapLayout& layout, QPoint pos) {
    const QRect& map = layout.Map;
    // right() and bottom() are the last pixels inside, so the result passes the contains test of
    // CellAt.
    return {std::clamp(pos.x(), map.left(), map.right()), std::clamp(pos.y(), map.top(), map.bottom())};
}

QRect RegionRect(const MapLayout& layout, const Region& region) {
    // The north-west and south-east corner cells span all the others. A corner outside the grid
    // would give an empty rectangle and drop out of the union.
    return CellRect(layout, region.North, region.West).united(CellRect(layout, region.South, region.East));
}

int RowMiddle(const MapLayout& layout, int lat) {
    // Only Y is used, so the longitude of 0 is just a filler.
    if (layout.View) return layout.Map.top() + Rounded(ToPixels(*layout.View, {0, static_cast<double>(lat)}).Y);
    return layout.Map.top() + (kLastLat - lat) * layout.Cell + layout.Cell / 2;
}

int ColumnMiddle(const MapLayout& layout, int lon) {
    if (layout.View) return layout.Map.left() + Rounded(ToPixels(*layout.View, {static_cast<double>(lon), 0}).X);
    return layout.Map.left() + (lon - kFirstLon) * layout.Cell + layout.Cell / 2;
}

int BarRow(const MapLayout& layout, double place) {
    const QRect& bar = layout.LegendBar;
    // One less than the height, so both ends fall inside the bar: 101 rows high, place 1 is 100
    // rows above the bottom one, which is the top row.
    return bar.bottom() - static_cast<int>(std::lround(place * (bar.height() - 1)));
}

// Maps a copy of the cached path from degrees at each call, so the cached one serves every cell
// size.
QPainterPath CoastlinesAt(int cell) { return DegreesToPixels(cell).map(CoastDegrees()); }
QPainterPath BordersAt(int cell) { return DegreesToPixels(cell).map(BorderDegrees()); }

MapLineSet MapLinesWithin(const DegreeBox& box) {
    const LonLatBox within{box.West, box.East, box.South, box.North};
    return {PolylinesOf(CoastlinesWithin(within)), PolylinesOf(BordersWithin(within))};
}

const MapLineSet& GridMapLines() {
    static const MapLineSet lines = [] {
        // A copy, widened here only; GridDegreeBox itself must stay the exact edge of the cells,
        // as the projection is built on it.
        DegreeBox box = GridDegreeBox();
        box.West -= 1;
        box.East += 1;
        box.South -= 1;
        box.North += 1;
        return MapLinesWithin(box);
    }();
    return lines;
}

std::optional<QTransform> DegreesToPage(const MapLayout& layout) {
    if (!layout.View) return std::nullopt;
    const MapProjection& v = *layout.View;
    QTransform toPage;
    // Puts the view's centre in the middle of Map. With Width 800, the centre at 10 E and 20
    // pixels a degree, the shift is left + 400 - 200; 15 E then falls on left + 500, 100 pixels
    // right of the middle.
    toPage.translate(layout.Map.left() + v.Width / 2 - v.Centre.Lon * v.PixelsPerLon,
                     layout.Map.top() + v.Height / 2 + v.Centre.Lat * v.PixelsPerLat);
    toPage.scale(v.PixelsPerLon, -v.PixelsPerLat);
    return toPage;
}

MapNotePlace PlaceMapNote(const QFontMetrics& fm, const QRect& map, const QString& note) {
    constexpr int kPadX = 10, kPadY = 6;
    // The text's room is inset by the frame's padding and 2 pixels more, so the frame around a
    // note that fits stays inside the map.
    const QRect room = map.adjusted(kPadX + 2, kPadY + 2, -kPadX - 2, -kPadY - 2);
    const QRect text = fm.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, note);
    return {text, text.adjusted(-kPadX, -kPadY, kPadX, kPadY)};
}

}  // namespace cie
