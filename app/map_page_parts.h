// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map page's two files (app/map_page.cpp, app/map_page_zoom.cpp)
// draw and place alike: the marks of a cell, the axes' labels, the index of
// a cell in the page's arrays. Internal to the page.
#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "app/map_geometry.h"
#include "app/map_scale.h"
#include "app/map_view.h"
#include "engine/year_grid.h"

namespace cie::map_page {

inline void PaintDot(QPainter& p, const QRect& cell) {
    const int side = std::max(1, cell.width() / 3);
    p.fillRect(QRect(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side), Qt::black);
}

inline QBrush HatchBrush() { return QBrush(QColor::fromRgb(kNoFileHatch), Qt::BDiagPattern); }

inline QString LatText(int lat) { return QString::number(lat) + QChar(0x00B0) + "N"; }

inline QString LonText(int lon) {
    if (lon == 0) return QString::number(0) + QChar(0x00B0);
    return QString::number(std::abs(lon)) + QChar(0x00B0) + (lon < 0 ? "W" : "E");
}

// The page's arrays run row by row from the north-west corner.
inline std::size_t IndexOf(int lat, int lon) {
    return static_cast<std::size_t>((kLastLat - lat) * kLons + lon - kFirstLon);
}

// A page position in pixels of the map's own box.
inline PixelPoint InMap(const MapLayout& l, QPointF pos) { return {pos.x() - l.Map.left(), pos.y() - l.Map.top()}; }

// A wheel's notch (or a key) zooms by this much.
inline constexpr double kZoomStep = 1.25;

}  // namespace cie::map_page
