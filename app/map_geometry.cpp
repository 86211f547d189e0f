// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_geometry.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

#include "app/coastline_data.h"
#include "engine/year_grid.h"

namespace cie {

namespace {

// The lines in degrees (x east, y north); drawn through a transform to pixels.
QPainterPath PathOf(const MapLines& lines) {
    QPainterPath path;
    for (std::size_t k = 0; k < lines.Count; ++k) {
        for (std::uint32_t i = lines.Starts[k]; i < lines.Starts[k + 1]; ++i) {
            const QPointF p(lines.Points[2 * i] / 100.0, lines.Points[2 * i + 1] / 100.0);
            if (i == lines.Starts[k])
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    }
    return path;
}

// Built once: the lines never change, only the scale they are drawn at.
const QPainterPath& CoastDegrees() {
    static const QPainterPath path = PathOf(Coastlines());
    return path;
}

const QPainterPath& BorderDegrees() {
    static const QPainterPath path = PathOf(Borders());
    return path;
}

QTransform DegreesToPixels(int cell) {
    QTransform toPixels;
    toPixels.translate(-(kFirstLon - 0.5) * cell, (kLastLat + 0.5) * cell);
    toPixels.scale(cell, -cell);
    return toPixels;
}

}  // namespace

MapLayout LayOutMap(QSize page, int noteSpace, const MapTextRoom& text) {
    MapLayout l;
    l.TitleRow = QRect(kMapMargin, kMapMargin + noteSpace, std::max(0, page.width() - 2 * kMapMargin),
                       std::max(text.Line + 4, 24));
    const int axisLeft = text.LatLabel + kMapTick + 4;
    const int axisBottom = kMapTick + 2 + text.Line;
    const int barColumn = kMapSwatch + kMapTick + 3 + text.BarLabel + 6 + text.Line;
    const int classColumn = kMapSwatch + 6 + text.ClassLabel;
    const int legendWidth = 14 + std::max(barColumn, classColumn);
    const int top = l.TitleRow.bottom() + 1 + 6;
    const int availWidth = page.width() - 2 * kMapMargin - axisLeft - legendWidth;
    const int availHeight = page.height() - top - axisBottom - kMapMargin;
    l.Cell = std::max(1, std::min(availWidth / kLons, availHeight / kLats));
    const int mapWidth = l.Cell * kLons;
    const int mapHeight = l.Cell * kLats;
    const int spare = std::max(0, availWidth - mapWidth) / 2;
    l.Map = QRect(kMapMargin + axisLeft + spare, top, mapWidth, mapHeight);

    const int legendLeft = l.Map.right() + 1 + 14;
    // Room for half of the top tick's label.
    const int barTop = l.Map.top() + text.Line / 2 + 2;
    const int barHeight = std::max(20, mapHeight - 5 * text.Line - 2 * kMapSwatch);
    l.LegendBar = QRect(legendLeft, barTop, kMapSwatch, barHeight);
    l.NoDoseBox = QRect(legendLeft, l.LegendBar.bottom() + 1 + text.Line + 4, kMapSwatch, kMapSwatch);
    l.NoFileBox = QRect(legendLeft, l.NoDoseBox.bottom() + 1 + 2 * text.Line, kMapSwatch, kMapSwatch);
    return l;
}

QRect GridCellRect(int cell, int lat, int lon) {
    if (!IsGridCell(lat, lon)) return {};
    return QRect((lon - kFirstLon) * cell, (kLastLat - lat) * cell, cell, cell);
}

QRect CellRect(const MapLayout& layout, int lat, int lon) {
    if (!IsGridCell(lat, lon)) return {};
    return GridCellRect(layout.Cell, lat, lon).translated(layout.Map.topLeft());
}

std::optional<std::pair<int, int>> CellAt(const MapLayout& layout, QPoint pos) {
    const QRect& map = layout.Map;
    if (!map.contains(pos)) return std::nullopt;
    const int lon = kFirstLon + std::clamp((pos.x() - map.left()) / layout.Cell, 0, kLons - 1);
    const int lat = kLastLat - std::clamp((pos.y() - map.top()) / layout.Cell, 0, kLats - 1);
    return std::pair{lat, lon};
}

QPoint IntoMap(const MapLayout& layout, QPoint pos) {
    const QRect& map = layout.Map;
    return {std::clamp(pos.x(), map.left(), map.right()), std::clamp(pos.y(), map.top(), map.bottom())};
}

QRect RegionRect(const MapLayout& layout, const Region& region) {
    return CellRect(layout, region.North, region.West).united(CellRect(layout, region.South, region.East));
}

int RowMiddle(const MapLayout& layout, int lat) {
    return layout.Map.top() + (kLastLat - lat) * layout.Cell + layout.Cell / 2;
}

int ColumnMiddle(const MapLayout& layout, int lon) {
    return layout.Map.left() + (lon - kFirstLon) * layout.Cell + layout.Cell / 2;
}

int BarRow(const MapLayout& layout, double place) {
    const QRect& bar = layout.LegendBar;
    return bar.bottom() - static_cast<int>(std::lround(place * (bar.height() - 1)));
}

QPainterPath CoastlinesAt(int cell) { return DegreesToPixels(cell).map(CoastDegrees()); }
QPainterPath BordersAt(int cell) { return DegreesToPixels(cell).map(BorderDegrees()); }

MapNotePlace PlaceMapNote(const QFontMetrics& fm, const QRect& map, const QString& note) {
    constexpr int kPadX = 10, kPadY = 6;
    const QRect room = map.adjusted(kPadX + 2, kPadY + 2, -kPadX - 2, -kPadY - 2);
    const QRect text = fm.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, note);
    return {text, text.adjusted(-kPadX, -kPadY, kPadX, kPadY)};
}

}  // namespace cie
