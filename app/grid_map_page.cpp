// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/grid_map_page.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/data_source.h"
#include "app/map_geometry.h"
#include "app/map_scale.h"
#include "app/month_names.h"
#include "text/number_format.h"

namespace cie {

namespace {

// The year files' map's measures (app/map_geometry.h).
constexpr int kMargin = kMapMargin;
constexpr int kTick = kMapTick;
constexpr int kSwatch = kMapSwatch;
constexpr QRgb kLineColour = 0xff202020;

// Values within 1e-9 of zero are written as a plain 0 with no letter, since ticks summed from
// fractional steps can miss zero by a rounding error.
QString Degrees(double value, const char* positive, const char* negative) {
    if (std::fabs(value) < 1e-9) return QString::number(0) + QChar(0x00B0);
    return QString::fromStdString(DegreesText(std::fabs(value))) + QChar(0x00B0) + (value < 0 ? negative : positive);
}
QString LatText(double lat) { return Degrees(lat, "N", "S"); }
// A grid past 180 E names its longitudes east of the antimeridian as west.
QString LonText(double lon) { return Degrees(lon > 180 ? lon - 360 : lon, "E", "W"); }

// Ticks at multiples of a step within [low, high]: about five, at steps a
// map's reader counts in (15, 30, 45 and 90 degrees among them).
std::vector<double> TicksWithin(double low, double high) {
    // Takes the smallest step that is at least a sixth of the span. From 30.5 to 80.5 the span is
    // 50 and a sixth is 8.3, so the step is 10 and the ticks are 40, 50, 60, 70 and 80. A span too
    // wide for the list keeps 90.
    constexpr double kSteps[] = {0.1, 0.2, 0.25, 0.5, 1, 2, 2.5, 5, 10, 15, 20, 30, 45, 60, 90};
    double step = 90;
    for (const double s : kSteps)
        if (s >= (high - low) / 6.0) {
            step = s;
            break;
        }
    std::vector<double> ticks;
    // The small tolerances keep a tick that lies right on an edge when rounding puts it just
    // outside.
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + 1e-9 * step; t += step) ticks.push_back(t);
    return ticks;
}

}  // namespace

GridMapPage::GridMapPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetGridMap");
    setMouseTracking(true);
    saveButton_ = new QPushButton(QStringLiteral("Save picture\u2026"), this);
    saveButton_->setObjectName("GridMapSavePicture");
    // Off until Recolour has made a picture there is something to save of.
    saveButton_->setEnabled(false);
    connect(saveButton_, &QPushButton::clicked, this, &GridMapPage::savePictureRequested);
    source_ = NewDataSourceLabel(this, "GridMapSource");
}

// The cie:: prefix is needed, as this method hides the free function of the same name. The new
// text may wrap to another number of lines, so the label is placed again; LayOut takes the map's
// lower limit from the label's top.
void GridMapPage::ShowDataSource(const CfSourceDescription* netcdf) {
    cie::ShowDataSource(source_, false, netcdf);
    resizeEvent(nullptr);
    update();
}

void GridMapPage::TakeGrid(const CfGrid& grid) {
    // The same axes keep the extent and the lines cut to it, so stepping through days of one grid
    // does not cut them again.
    if (grid.Latitudes == lats_ && grid.Longitudes == lons_) return;
    lats_ = grid.Latitudes;
    lons_ = grid.Longitudes;
    const GridEdges edges = EdgesOf(grid);
    // The outer edges of the cells, not their centres. PixelOf, DegreesAt and the line transform
    // in PaintPage go by this extent and so agree with one another.
    extent_ = {edges.West, edges.East, edges.South, edges.North};
    // A grid past 180 E gets the lines east of it with 360 added, so they join.
    lines_ = MapLinesWithin(extent_);
}

// Makes an image of one pixel per cell, which PaintPage stretches over the map. The values, top_
// and field_ must be set before the call, since ColourOf reads them.
void GridMapPage::Recolour() {
    const auto rows = static_cast<int>(lats_.size()), columns = static_cast<int>(lons_.size());
    cells_ = QImage(columns, rows, QImage::Format_RGB32);
    for (int r = 0; r < rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(cells_.scanLine(rows - 1 - r));
        for (int c = 0; c < columns; ++c) line[c] = ColourOf(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
    }
    saveButton_->setEnabled(true);
    update();
}

// Switches the page to a field of figures. The day's doses and its title are left alone, so that
// MarkCell can go back to them.
void GridMapPage::ShowField(const CfGrid& grid, const std::vector<std::optional<double>>& values,
                            const std::vector<bool>& dotted, const QString& title, const QString& unit,
                            const QString& dotLegend, std::vector<QString> details) {
    TakeGrid(grid);
    field_ = true;
    // Sized by the grid and filled with NaN first, so a cell without a value, or past the end of a
    // short `values`, counts as missing and the indexing in ColourOf stays in range.
    values_.assign(grid.Cells(), std::nan(""));
    double largest = 0;
    for (std::size_t i = 0; i < values.size() && i < values_.size(); ++i) {
        values_[i] = values[i].value_or(std::nan(""));
        // The largest magnitude of either sign sets the scale; an infinite value would stretch it
        // past use.
        if (std::isfinite(values_[i])) largest = std::max(largest, std::fabs(values_[i]));
    }
    dotted_ = dotted;
    // Brought to one flag per cell, because PaintPage indexes it without a check.
    dotted_.resize(grid.Cells(), false);
    details_ = std::move(details);
    top_ = FieldTopOf(FieldScale::Fitted, FieldKind::Trend, largest);
    title_ = title;
    unit_ = unit;
    dotLegend_ = dotLegend;
    Recolour();
}

// Switches the page to one day's doses with one cell marked. An empty `doses` stands for a day the
// data set lacks: zeros fill the grid so that each cell still has an entry, and the title tells
// the reader.
void GridMapPage::ShowDay(const CfGrid& grid, std::vector<float> doses, int year, int month, int day, std::size_t row,
                          std::size_t column) {
    TakeGrid(grid);
    field_ = false;
    details_.clear();
    // Read before the move below, which may leave `doses` empty.
    const bool found = !doses.empty();
    doses_ = found ? std::move(doses) : std::vector<float>(grid.Cells(), 0.0f);
    top_ = FittedTop(LargestFiniteDose(doses_));
    markRow_ = row;
    markColumn_ = column;
    title_ = "Daily erythemal dose on " + QString::number(day) + " " +
             kMonthNames[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)] + " " + QString::number(year);
    if (!found) title_ += " (no such day in the data set)";
    // Kept apart because ShowField overwrites title_.
    dayTitle_ = title_;
    Recolour();
}

// While a day is shown, only the mark moves and a repaint is enough. From a field, the page
// returns to the last day.
void GridMapPage::MarkCell(std::size_t row, std::size_t column) {
    markRow_ = row;
    markColumn_ = column;
    if (!field_) return update();
    field_ = false;
    details_.clear();
    // ShowField has put the field's own top here, so the day's is worked out again before
    // recolouring.
    top_ = FittedTop(LargestFiniteDose(doses_));
    title_ = dayTitle_;
    Recolour();
}

QRgb GridMapPage::ColourOf(std::size_t row, std::size_t column) const {
    // Cells are stored column by column, the rows of one longitude together: with 50 rows, row 3
    // of column 2 is at 2 * 50 + 3 = 103. ToolTipAt and the dots in PaintPage use the same order.
    const std::size_t i = column * lats_.size() + row;
    if (field_) {
        const double value = values_.at(i);
        // The fill constant is combined with a full alpha byte to make an opaque QRgb.
        return ClassOfFigure(value) == CellClass::Dose ? FieldColour(value, top_) : 0xff000000 | kNoDoseFill;
    }
    const float dose = doses_.at(i);
    if (ClassOfDose(dose, true) != CellClass::Dose) return 0xff000000 | kNoDoseFill;
    return DoseColour(static_cast<double>(dose), top_);
}

// Worked out afresh on each call from the page's size, its font and the source label's place, so
// painting and mouse handling share one geometry. With no grid or no room, Map stays a null
// rectangle: PaintPage then shows its notice, and CellAt and DraggedRegion find nothing.
GridMapPage::Layout GridMapPage::LayOut() const {
    const QFontMetrics fm(font());
    const int line = fm.height();
    Layout l;
    l.Title = QRect(kMargin, kMargin, width() - 2 * kMargin, std::max(line, saveButton_->sizeHint().height()));
    // Sample texts reserve the width of the labels, so the map does not shift with the values
    // shown.
    const int latRoom = fm.horizontalAdvance(LatText(-88.75)) + kTick + 2;
    const int barRoom = kSwatch + kTick + 2 + fm.horizontalAdvance("88.8") + kMargin;
    QRect room(kMargin + latRoom, l.Title.bottom() + kMargin + line / 2, 0, 0);
    room.setRight(width() - kMargin - barRoom - kMargin);
    // Leaves a tick and a line of longitude labels between the map and the source label, which
    // resizeEvent must have placed already.
    room.setBottom(source_->geometry().top() - kMargin - line - kTick - 2);
    if (room.width() < 1 || room.height() < 1 || lats_.empty()) return l;
    // Equal degrees both ways: the grid as a data set's extent, not a projection of its own.
    const double aspect = (extent_.East - extent_.West) / (extent_.North - extent_.South);
    // Fits the width first, then the height if that is too tall. An extent of 60 by 50 degrees has
    // the aspect 1.2; in a room of 600 by 400 pixels the height would be 500, so the map becomes
    // 480 by 400 with 60 pixels free at either side.
    int w = room.width(), h = static_cast<int>(std::lround(w / aspect));
    if (h > room.height()) {
        h = room.height();
        w = static_cast<int>(std::lround(h * aspect));
    }
    l.Map = QRect(room.left() + (room.width() - w) / 2, room.top(), std::max(1, w), std::max(1, h));
    // The bar leaves room under it for the swatch of no dose and its word.
    const int swatchRoom = std::min(l.Map.height() / 3, kSwatch + 2 * line);
    // Starts one text line below the map's top, because PaintBar writes the unit above the bar.
    l.Bar = QRect(l.Map.right() + kMargin + 1, l.Map.top() + line, kSwatch, l.Map.height() - line - swatchRoom);
    l.NoDose = QRect(l.Bar.left(), l.Bar.bottom() + line, kSwatch, kSwatch);
    return l;
}

QRect GridMapPage::MapBox() const { return LayOut().Map; }

// Longitude grows to the right, but y grows downwards, so latitude is measured from the north
// edge.
QPointF GridMapPage::PixelOf(const QRect& map, double lon, double lat) const {
    return {map.left() + (lon - extent_.West) / (extent_.East - extent_.West) * map.width(),
            map.top() + (extent_.North - lat) / (extent_.North - extent_.South) * map.height()};
}

// The reverse of PixelOf, taken at the pixel's centre by the added 0.5: on a map 600 pixels wide
// over 60 degrees, the leftmost pixel lies 0.05 degrees east of the west edge.
QPointF GridMapPage::DegreesAt(const QRect& map, QPoint pos) const {
    return {extent_.West + (pos.x() - map.left() + 0.5) / map.width() * (extent_.East - extent_.West),
            extent_.North - (pos.y() - map.top() + 0.5) / map.height() * (extent_.North - extent_.South)};
}

std::optional<std::pair<std::size_t, std::size_t>> GridMapPage::CellAt(QPoint pos) const {
    const QRect map = LayOut().Map;
    if (lats_.empty() || !map.contains(pos)) return std::nullopt;
    const QPointF at = DegreesAt(map, pos);
    // The pair is row, then column, each the centre nearest to the point.
    return std::pair{NearestIndex(lats_, at.y()), NearestIndex(lons_, at.x())};
}

// The corners may come in any order and are rounded to whole degrees; both must lie on the map.
// From 55.6 N, 10.4 E to 48.2 N, 4.7 E the region is 48 to 56 N and 5 to 10 E.
std::optional<Region> GridMapPage::DraggedRegion(QPoint from, QPoint to) const {
    const QRect map = LayOut().Map;
    if (lats_.empty() || !map.contains(from) || !map.contains(to)) return std::nullopt;
    const QPointF a = DegreesAt(map, from), b = DegreesAt(map, to);
    const auto whole = [](double degrees) { return static_cast<int>(std::lround(degrees)); };
    return Region{whole(std::min(a.y(), b.y())), whole(std::max(a.y(), b.y())), whole(std::min(a.x(), b.x())),
                  whole(std::max(a.x(), b.x()))};
}

void GridMapPage::SetRegion(std::optional<Region> region) {
    region_ = region;
    update();
}

// Sorts values by the same class functions as ColourOf, so the words agree with the cell's colour.
// Off the map the text is empty, which event() takes as a sign to hide the tip.
QString GridMapPage::ToolTipAt(QPoint pos) const {
    const auto cell = CellAt(pos);
    if (!cell) return {};
    const auto [row, column] = *cell;
    const std::size_t i = column * lats_.size() + row;
    const QString place = LatText(lats_[row]) + " " + LonText(lons_[column]) + ": ";
    if (field_) {
        if (ClassOfFigure(values_[i]) != CellClass::Dose) return place + "no value";
        QString text = place + QString::fromStdString(FormatDose(values_[i])) + " " + unit_;
        // `details_` is stored as it was passed and may be shorter than the grid, hence the check
        // of the index.
        if (i < details_.size() && !details_[i].isEmpty()) text += "\n" + details_[i];
        return text;
    }
    const float dose = doses_[i];
    if (ClassOfDose(dose, true) != CellClass::Dose) return place + "no dose";
    return place + QString::fromStdString(FormatDose(static_cast<double>(dose))) + " kJ/m2";
}

void GridMapPage::PaintAxes(QPainter& p, const QRect& map) const {
    const QFontMetrics fm(font());
    p.setPen(Qt::black);
    for (const double lat : TicksWithin(extent_.South, extent_.North)) {
        const double y = PixelOf(map, extent_.West, lat).y();
        p.drawLine(QPointF(map.left() - kTick, y), QPointF(map.left(), y));
        // The box runs from the page's left edge to the tick, and right alignment sets the label
        // against the tick.
        const QRectF box(0, y - fm.height() / 2.0, map.left() - kTick - 2, fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, LatText(lat));
    }
    for (const double lon : TicksWithin(extent_.West, extent_.East)) {
        const double x = PixelOf(map, lon, extent_.South).x();
        p.drawLine(QPointF(x, map.bottom() + 1), QPointF(x, map.bottom() + 1 + kTick));
        // A box 80 pixels wide around the tick centres the label on it.
        const QRectF box(x - 40, map.bottom() + 2 + kTick, 80, fm.height());
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, LonText(lon));
    }
}

// Paints the bar one pixel row at a time, each in the colour of its centre: for 100 rows t falls
// from 0.995 at the top to 0.005 at the bottom. The colours and ticks follow the same field_
// switch as the map.
void GridMapPage::PaintBar(QPainter& p, const QRect& bar) const {
    for (int y = 0; y < bar.height(); ++y) {
        const double t = 1.0 - (y + 0.5) / bar.height();
        p.fillRect(QRect(bar.left(), bar.top() + y, bar.width(), 1),
                   QColor::fromRgb(field_ ? DivergingColour(t) : SequentialColour(t)));
    }
    p.setPen(Qt::black);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    const QFontMetrics fm(font());
    const BarTicks ticks = field_ ? FieldTicks(top_) : DoseTicks(top_);
    for (const BarTick& tick : ticks.Ticks) {
        // Place is a fraction of the bar from its bottom: 0.5 on a bar 101 pixels high lies 50
        // pixels above the lowest row.
        const int y = bar.bottom() - static_cast<int>(std::lround(tick.Place * (bar.height() - 1)));
        p.drawLine(bar.right() + 1, y, bar.right() + kTick, y);
        p.drawText(QRect(bar.right() + kTick + 2, y - fm.height() / 2, 60, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(tick.Value, 'f', ticks.Decimals));
    }
    p.drawText(QRect(bar.left(), bar.top() - fm.height() - 2, width() - bar.left(), fm.height()), Qt::AlignLeft,
               field_ ? unit_ : QStringLiteral("kJ/m2"));
}

// Draws the page both for the screen and for MapPicture, so what is added here appears in saved
// pictures too. The order matters: lines, dots, the mark and the region box lie over the cells,
// and the frame covers their ends at the map's edge.
void GridMapPage::PaintPage(QPainter& p) const {
    const Layout l = LayOut();
    p.fillRect(rect(), palette().window());
    if (lats_.empty() || l.Map.isEmpty()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nothing read yet"));
        return;
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    // The title stops short of the button, a child widget that covers its own part of the page.
    p.drawText(l.Title.adjusted(0, 0, -saveButton_->width() - kMargin, 0), Qt::AlignLeft | Qt::AlignVCenter, title_);
    p.setFont(font());
    p.drawImage(QRectF(l.Map), cells_);
    // The clip and the antialiasing are for the map lines alone; restore() drops both before the
    // dots and frames are drawn.
    p.save();
    p.setClipRect(l.Map);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor::fromRgba(kLineColour), 0.8));
    const double sx = l.Map.width() / (extent_.East - extent_.West);
    const double sy = l.Map.height() / (extent_.North - extent_.South);
    // Maps longitude and latitude straight to page pixels, with the y scale negative so that north
    // is up: latitude North lands on the map's top. The points are mapped rather than the painter,
    // so the pens keep their width in pixels.
    const QTransform toPage(sx, 0, 0, -sy, l.Map.left() - extent_.West * sx, l.Map.top() + extent_.North * sy);
    // Borders fainter and dashed under the coasts, as on the year files' map.
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.8, Qt::DashLine));
    for (const QPolygonF& line : lines_.Borders) p.drawPolyline(toPage.map(line));
    p.setPen(QPen(QColor::fromRgba(kLineColour), 0.8));
    for (const QPolygonF& line : lines_.Coast) p.drawPolyline(toPage.map(line));
    p.restore();
    // Dots on the cells a field marks, where a cell is wide enough to hold one.
    const double cellWidth = static_cast<double>(l.Map.width()) / static_cast<double>(lons_.size());
    if (field_ && cellWidth >= 4) {
        // A dot is a third of the cell's width: 4 pixels in a cell of 12.
        const double side = std::max(1.0, cellWidth / 3);
        for (std::size_t column = 0; column < lons_.size(); ++column)
            for (std::size_t row = 0; row < lats_.size(); ++row)
                if (dotted_[column * lats_.size() + row]) {
                    const QPointF at = PixelOf(l.Map, lons_[column], lats_[row]);
                    p.fillRect(QRectF(at.x() - side / 2, at.y() - side / 2, side, side), Qt::black);
                }
    }
    // The index check skips a mark that lies outside the grid.
    if (!field_ && markRow_ < lats_.size() && markColumn_ < lons_.size()) {
        // Half the spacing reaches from the cell's centre to its edges; a single row or column has
        // no spacing, so a cell of one degree is assumed.
        const double dLat = lats_.size() > 1 ? (lats_[1] - lats_[0]) / 2 : 0.5;
        const double dLon = lons_.size() > 1 ? (lons_[1] - lons_[0]) / 2 : 0.5;
        const QPointF nw = PixelOf(l.Map, lons_[markColumn_] - dLon, lats_[markRow_] + dLat);
        const QPointF se = PixelOf(l.Map, lons_[markColumn_] + dLon, lats_[markRow_] - dLat);
        QRectF mark(nw, se);
        // A cell only a few pixels wide would vanish under its own frame, so the mark grows by 2.5
        // pixels on each side.
        if (mark.width() < 5) mark.adjust(-2.5, -2.5, 2.5, 2.5);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(mark);
        // A white frame around the black one keeps the mark visible on dark and light colours
        // alike.
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(mark.adjusted(-2, -2, 2, 2));
    }
    // The region chosen, or the box a drag under way would choose.
    const std::optional<Region> box = pressed_ && dragTo_ ? DraggedRegion(*pressed_, *dragTo_) : region_;
    // During a drag the new box replaces the chosen region, and while the pointer is off the map
    // neither is drawn.
    if (box) {
        p.setPen(QPen(Qt::white, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(PixelOf(l.Map, box->West, box->North), PixelOf(l.Map, box->East, box->South)));
    }
    p.setPen(Qt::black);
    p.drawRect(l.Map.adjusted(0, 0, -1, -1));
    PaintAxes(p, l.Map);
    PaintBar(p, l.Bar);
    p.fillRect(l.NoDose, QColor::fromRgb(kNoDoseFill));
    p.setPen(Qt::black);
    p.drawRect(l.NoDose.adjusted(0, 0, -1, -1));
    const int line = QFontMetrics(font()).height();
    p.drawText(QRect(l.NoDose.left(), l.NoDose.bottom() + 2, width() - l.NoDose.left(), line), Qt::AlignLeft,
               field_ ? QStringLiteral("no value") : QStringLiteral("no dose"));
    if (field_ && !dotLegend_.isEmpty())
        p.drawText(QRect(l.NoDose.left(), l.NoDose.bottom() + 2 + line, width() - l.NoDose.left(), line), Qt::AlignLeft,
                   QStringLiteral("\u25aa ") + dotLegend_);
}

void GridMapPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPage(p);
}

// The size is taken now, but the painting runs when the picture is drawn and shows the page's
// state at that moment. The function holds `this`, so the page must outlive the picture.
Picture GridMapPage::MapPicture() const {
    return {size(), [this](QPainter& p) { PaintPage(p); }};
}

bool GridMapPage::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The event is reported as handled whether or not there was a text to show.
        return true;
    }
    return QWidget::event(event);
}

void GridMapPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = event->position().toPoint();
    // Without a move there is no box, so a plain click draws none.
    dragTo_.reset();
}

void GridMapPage::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    dragTo_ = event->position().toPoint();
    update();
}

// A click chooses the cell; a drag to another cell chooses the box between.
void GridMapPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    // Both points are copied out before the drag state is cleared; the repaint then finds no drag
    // under way.
    const QPoint from = *pressed_, to = event->position().toPoint();
    pressed_.reset();
    dragTo_.reset();
    update();
    const auto start = CellAt(from), end = CellAt(to);
    // A press that began off the map chooses nothing, wherever it ends.
    if (!start) return;
    // A release off the map has no end cell, so it counts as a click on the cell where the press
    // began.
    if (end && end != start) {
        if (const std::optional<Region> region = DraggedRegion(from, to)) {
            // SetRegion sends no signal itself, so a region set from outside does not come back as
            // a drag.
            SetRegion(region);
            emit regionDragged(region->South, region->North, region->West, region->East);
        }
        return;
    }
    emit cellClicked(start->first, start->second);
}

void GridMapPage::resizeEvent(QResizeEvent* event) {
    // ShowDataSource calls this with a null event just to place the children again.
    if (event) QWidget::resizeEvent(event);
    const QSize button = saveButton_->sizeHint();
    saveButton_->setGeometry(width() - kMargin - button.width(), kMargin, button.width(), button.height());
    const int lineWidth = width() - 2 * kMargin;
    // The label wraps, so its height depends on the width; it is then set against the bottom
    // margin and grows upwards.
    const int lineHeight = source_->heightForWidth(lineWidth);
    source_->setGeometry(kMargin, height() - kMargin - lineHeight, lineWidth, lineHeight);
}

}  // namespace cie
