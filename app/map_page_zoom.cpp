// SPDX-License-Identifier: GPL-3.0-or-later
// The map page as the map window's zoomable map: its view of the grid, the
// wheel, and the cells, lines and axes drawn through its projection.
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "app/map_page.h"
#include "app/map_page_parts.h"

namespace cie {

using namespace map_page;

void MapPage::SetZoomable() {
    view_ = WholeGrid(GridDegreeBox());
    delete openButton_;  // a window of its own needs no other
    openButton_ = nullptr;
    PlaceControls();
    update();
}

void MapPage::SetView(const MapView& view) {
    view_ = view;
    update();
}

void MapPage::ZoomAbout(QPointF pos, double factor) {
    const MapLayout l = Layout();
    view_ = ZoomedAbout(*view_, GridDegreeBox(), l.Map.width(), l.Map.height(), InMap(l, pos), factor);
    QToolTip::hideText();
    update();
}

void MapPage::PaintCell(QPainter& p, const QRect& r, std::size_t i, const QBrush& hatch) const {
    p.fillRect(r, QColor::fromRgb(colours_[i]));
    if (classes_[i] == CellClass::NoYearFile) p.fillRect(r, hatch);
    if (dotted_[i]) PaintDot(p, r);
}

void MapPage::PaintViewedMap(QPainter& p, const MapLayout& l) const {
    p.save();
    p.fillRect(l.Map, palette().window());  // beyond the grid's edge
    // The lines reach a degree beyond the grid: cut at its edge, as on the page.
    const QRect grid = cie::CellRect(l, kLastLat, kFirstLon).united(cie::CellRect(l, kFirstLat, kLastLon));
    p.setClipRect(l.Map.intersected(grid));
    const QBrush hatch = HatchBrush();
    for (int lat = kLastLat; lat >= kFirstLat; --lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const QRect r = cie::CellRect(l, lat, lon);
            if (r.intersects(l.Map)) PaintCell(p, r, IndexOf(lat, lon), hatch);
        }
    }
    const QTransform toPage = *DegreesToPage(l);
    // The same pens as the page's lines, each line stroked on its own, those
    // out of sight passed over.
    const QRectF sight = QRectF(l.Map.intersected(grid)).adjusted(-3, -3, 3, 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const auto stroke = [&](const QList<QPolygonF>& lines, const QPen& pen) {
        p.setPen(pen);
        for (const QPolygonF& line : lines)
            if (const QPolygonF drawn = toPage.map(line); drawn.boundingRect().intersects(sight)) p.drawPolyline(drawn);
    };
    // A pale halo keeps the dark lines visible on the dark end of the scale.
    const MapLineSet& lines = GridMapLines();
    stroke(lines.Coast, QPen(QColor(255, 255, 255, 150), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    stroke(lines.Borders, QPen(QColor(255, 255, 255, 110), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    stroke(lines.Coast, QPen(QColor(20, 20, 20), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    stroke(lines.Borders, QPen(QColor(50, 50, 50), 0.8, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
    p.restore();
}

// Ticks on the degrees in sight, labelled as densely as their texts allow.
void MapPage::PaintViewedAxes(QPainter& p, const MapLayout& l) const {
    const QFontMetrics fm = fontMetrics();
    p.setPen(palette().color(QPalette::WindowText));
    const int latStep = TickStep(l.View->PixelsPerLat, 2.0 * fm.height());
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        const int y = RowMiddle(l, lat);
        if (lat % latStep != 0 || y < l.Map.top() || y > l.Map.bottom()) continue;
        p.drawLine(l.Map.left() - 1 - kMapTick, y, l.Map.left() - 2, y);
        const QRect box(0, y - fm.height() / 2, l.Map.left() - kMapTick - 4, fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, LatText(lat));
    }
    const int lonStep = TickStep(l.View->PixelsPerLon, fm.horizontalAdvance(LonText(-20)) + 12.0);
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
        const int x = ColumnMiddle(l, lon);
        if (lon % lonStep != 0 || x < l.Map.left() || x > l.Map.right()) continue;
        p.drawLine(x, l.Map.bottom() + 1, x, l.Map.bottom() + kMapTick);
        const QString text = LonText(lon);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w, l.Map.bottom() + kMapTick + 2, 2 * w, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   text);
    }
}

void MapPage::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (!view_ || notches == 0) return QWidget::wheelEvent(event);
    ZoomAbout(event->position(), std::pow(kZoomStep, notches));
    event->accept();
}

}  // namespace cie
