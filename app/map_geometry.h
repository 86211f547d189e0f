// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the map page draws, in pixels of the page: the grid projected onto
// it (one square cell per degree, north up, the west edge left), the boxes
// of the title row and of the legend beside the map, and the coastlines and
// borders at the cell size in use. No widget: the page's size and the room
// its texts take come in as numbers. A map that zooms and pans (the map
// window's) draws the grid through a projection of app/map_view.h instead
// of whole square cells.
#include <QFontMetrics>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <optional>
#include <utility>

#include "app/map_view.h"
#include "engine/region.h"

namespace cie {

inline constexpr int kMapMargin = 6;   // around everything the page draws
inline constexpr int kMapTick = 4;     // length of an axis or colour bar tick
inline constexpr int kMapSwatch = 14;  // width of the colour bar, side of a class swatch

// The room the page's texts take, in pixels of its font.
struct MapTextRoom {
    int Line = 0;        // height of a line
    int LatLabel = 0;    // width of the widest latitude label
    int BarLabel = 0;    // width of a colour bar label
    int ClassLabel = 0;  // width of the longest line beside a class swatch
};

struct MapLayout {
    int Cell = 1;  // side of one cell, pixels (its height, rounded, under a projection)
    QRect Map;     // the grid, kLons x kLats cells; under a projection the box it is drawn in
    // Degrees to pixels of Map (from its top left corner); none: whole cells
    // of Cell pixels filling Map.
    std::optional<MapProjection> View;
    QRect TitleRow;
    QRect LegendBar;  // the colour bar, its top the scale's top
    QRect NoDoseBox;  // the class swatches under it
    QRect NoFileBox;
};

// Where a note over the map is drawn: its text wrapped to the map's width
// less a margin and centred on the map, and the frame around it.
struct MapNotePlace {
    QRect Text;
    QRect Frame;
};
MapNotePlace PlaceMapNote(const QFontMetrics& fm, const QRect& map, const QString& note);

// The layout on a page of `page` pixels whose top `noteSpace` pixels a note
// takes: the title row across the top, under it the map at the largest whole
// cell size (at least 1) that leaves room for the axes' labels on its left
// and below and for the legend on its right, centred in the width left.
MapLayout LayOutMap(QSize page, int noteSpace, const MapTextRoom& text);
// The same page with `view` of the grid drawn in all the room the map may
// take, the legend beside it.
MapLayout LayOutViewedMap(QSize page, int noteSpace, const MapTextRoom& text, const MapView& view);
// The grid's outer edges in degrees: its cells cover lat-0.5..lat+0.5 N and
// lon-0.5..lon+0.5 E.
DegreeBox GridDegreeBox();

// Cell (lat, lon) within a picture of the grid alone at `cell` pixels a
// cell; an empty rectangle outside the grid.
QRect GridCellRect(int cell, int lat, int lon);
// Cell (lat, lon) on the page; an empty rectangle outside the grid. Under
// a projection its edges are rounded to pixels, so neighbours share them;
// it may lie partly or wholly outside Map.
QRect CellRect(const MapLayout& layout, int lat, int lon);
// The cell (lat, lon) under `pos`; nothing outside the map (or, under a
// projection, where the map shows no cell).
std::optional<std::pair<int, int>> CellAt(const MapLayout& layout, QPoint pos);
// `pos` moved onto the nearest pixel of the map.
QPoint IntoMap(const MapLayout& layout, QPoint pos);
// The cells of `region` as one rectangle; `region` inside the grid.
QRect RegionRect(const MapLayout& layout, const Region& region);
// The middle of latitude `lat`'s row and of longitude `lon`'s column, where
// the axes put their ticks.
int RowMiddle(const MapLayout& layout, int lat);
int ColumnMiddle(const MapLayout& layout, int lon);
// The pixel row of the colour bar at `place`, 0 at its bottom, 1 at its top.
int BarRow(const MapLayout& layout, double place);

// The coastlines and the national borders within a box of the map, one
// polyline each in degrees (x east, y north): a zoomable map draws them anew
// at every step of a pan, where stroking them one by one (those in sight
// only) takes a fraction of stroking one path.
struct MapLineSet {
    QList<QPolygonF> Coast;
    QList<QPolygonF> Borders;
};
// The lines that meet `box`, cut where they leave it (each keeps the segment
// that crosses its edge). Any box of the world: its longitudes may run past
// 180 E (a grid across the antimeridian), and then the lines east of 180 E
// come with 360 added, so they join those west of it.
MapLineSet MapLinesWithin(const DegreeBox& box);
// The lines of the grid's map: within the grid's box and a degree beyond,
// so that they run off its edge instead of stopping short. Made once.
const MapLineSet& GridMapLines();

// The grid's lines within a picture of the grid alone at `cell` pixels a
// cell, where cell (lat, lon) covers lat-0.5..lat+0.5 N and lon-0.5..lon+0.5 E.
QPainterPath CoastlinesAt(int cell);
QPainterPath BordersAt(int cell);
// Degrees to page pixels under the layout's projection; nothing without one.
std::optional<QTransform> DegreesToPage(const MapLayout& layout);

}  // namespace cie
