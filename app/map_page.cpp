#include "app/map_page.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/grid_climatology.h"
#include "text/number_format.h"

namespace cie {

namespace {

// A perceptually even scale from dark violet (low) to yellow (high), readable
// for most colour-blind eyes; no data is grey, which the scale never reaches.
constexpr std::array<QRgb, 9> kScale = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                         0x28ae80, 0x5ec962, 0xaadc32, 0xfde725};
// Blue below 0, white at 0, red above: the change or trend of a field.
constexpr std::array<QRgb, 7> kDiverging = {0x2166ac, 0x67a9cf, 0xd1e5f0, 0xf7f7f7, 0xfddbc7, 0xef8a62, 0xb2182b};
constexpr QRgb kNoDataFill = 0xd4d4d4;
constexpr QRgb kNoDataHatch = 0x9a9a9a;

constexpr int kMargin = 6;
constexpr int kTick = 4;
constexpr int kSwatch = 14;

template <std::size_t N>
QRgb ScaleColour(const std::array<QRgb, N>& scale, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double pos = t * static_cast<double>(N - 1);
    const auto i = std::min(static_cast<std::size_t>(pos), N - 2);
    const double f = pos - static_cast<double>(i);
    const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
    const QRgb a = scale[i];
    const QRgb b = scale[i + 1];
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

template <std::size_t N>
QLinearGradient ScaleGradient(const std::array<QRgb, N>& scale, const QRect& bar) {
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    for (std::size_t i = 0; i < N; ++i)
        gradient.setColorAt(static_cast<double>(i) / static_cast<double>(N - 1), QColor::fromRgb(scale[i]));
    return gradient;
}

void PaintDot(QPainter& p, const QRect& cell) {
    const int side = std::max(1, cell.width() / 3);
    p.fillRect(QRect(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side), Qt::black);
}

// The smallest of 1, 2, 2.5, 5 times a power of ten that is >= x; 1 for no dose.
double NiceCeiling(double x) {
    if (!(x > 0) || !std::isfinite(x)) return 1.0;
    const double base = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * base >= x * (1 - 1e-9)) return m * base;
    return 10 * base;
}

QBrush HatchBrush() { return QBrush(QColor::fromRgb(kNoDataHatch), Qt::BDiagPattern); }

// A frame `thickness` pixels wide just inside `r`, with exact pixel edges.
void FillFrame(QPainter& p, const QRect& r, int thickness, const QColor& colour) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.top(), thickness, r.height()), colour);
    p.fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), colour);
}

QString LatText(int lat) { return QString::number(lat) + QChar(0x00B0) + "N"; }

QString LonText(int lon) {
    if (lon == 0) return QString::number(0) + QChar(0x00B0);
    return QString::number(std::abs(lon)) + QChar(0x00B0) + (lon < 0 ? "W" : "E");
}

QString TwoDigits(int n) { return QString::number(n).rightJustified(2, '0'); }

std::size_t CellIndex(int row, int col) { return static_cast<std::size_t>(row * kLons + col); }

}  // namespace

MapPage::MapPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetMap");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    colours_.fill(kNoDataFill);
    noData_.fill(true);
}

QSize MapPage::sizeHint() const { return {657, 465}; }
QSize MapPage::minimumSizeHint() const { return {kLons * 2 + 160, kLats * 2 + 80}; }

void MapPage::ShowDay(const YearGridArray& grid, int year, int month, int day, int lat, int lon) {
    const bool dayInGrid = IsGridMonth(month) && IsGridDay(day);
    std::array<float, static_cast<std::size_t>(kCells)> doses{};
    double top = 0;
    for (int row = 0; row < kLats; ++row) {
        for (int col = 0; col < kLons; ++col) {
            float v = 0;
            if (dayInGrid)
                v = grid[month - 1][day - 1][col][kLats - 1 - row];
            const bool valid = std::isfinite(v) && v > 0;
            noData_[CellIndex(row, col)] = !valid;
            doses[CellIndex(row, col)] = valid ? v : 0;
            if (valid) top = std::max(top, static_cast<double>(v));
        }
    }
    scaleTop_ = NiceCeiling(top);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCells); ++i)
        colours_[i] = noData_[i] ? kNoDataFill : ScaleColour(kScale, static_cast<double>(doses[i]) / scaleTop_);
    diverging_ = false;
    unit_ = "kJ/m2";
    dotted_.fill(false);

    marked_ = IsGridCell(lat, lon);
    markLat_ = lat;
    markLon_ = lon;
    dateText_ = "Daily dose " + QString::number(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
    cellText_.clear();
    if (marked_) {
        const std::size_t i = CellIndex(kLastLat - lat, lon - kFirstLon);
        cellText_ = QString::number(lat) + " N " + QString::number(lon) + " E: " +
                    (noData_[i] ? QString("no data") : QString::fromStdString(FormatDose(doses[i])) + " kJ/m2");
    }
    cacheCell_ = 0;
    update();
}

void MapPage::ShowField(std::span<const std::optional<double>> values, const std::vector<bool>& dotted, const QString& title,
                        const QString& unit, const QString& dotLegend) {
    double top = 0;
    for (const std::optional<double>& v : values)
        if (v && std::isfinite(*v)) top = std::max(top, std::abs(*v));
    scaleTop_ = NiceCeiling(top);
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const auto at = static_cast<std::size_t>(GridCellIndex(lat, lon));
            const std::size_t i = CellIndex(kLastLat - lat, lon - kFirstLon);
            const double v = at < values.size() ? values[at].value_or(std::nan("")) : std::nan("");
            noData_[i] = !std::isfinite(v);
            dotted_[i] = !noData_[i] && at < dotted.size() && dotted[at];
            colours_[i] = noData_[i] ? kNoDataFill : ScaleColour(kDiverging, (v / scaleTop_ + 1.0) / 2.0);
        }
    }
    diverging_ = true;
    unit_ = unit;
    dotLegend_ = dotLegend;
    marked_ = false;
    dateText_ = title;
    cellText_.clear();
    cacheCell_ = 0;
    update();
}

void MapPage::SetRegion(std::optional<Region> region) {
    region_ = region && IsGridRegion(*region) ? region : std::nullopt;
    update();
}

MapPage::Layout MapPage::ComputeLayout() const {
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    Layout l;
    l.titleRow = QRect(kMargin, kMargin, std::max(0, width() - 2 * kMargin), line + 4);
    const int axisLeft = fm.horizontalAdvance(LatText(80)) + kTick + 4;
    const int axisBottom = kTick + 2 + line;
    const int legendWidth =
        14 + std::max({kSwatch + 4 + kTick + fm.horizontalAdvance("00.00"), kSwatch + 6 + fm.horizontalAdvance("no data"),
                       fm.horizontalAdvance("kJ/m2")});
    const int top = l.titleRow.bottom() + 1 + 6;
    const int availWidth = width() - 2 * kMargin - axisLeft - legendWidth;
    const int availHeight = height() - top - axisBottom - kMargin;
    l.cell = std::max(1, std::min(availWidth / kLons, availHeight / kLats));
    const int mapWidth = l.cell * kLons;
    const int mapHeight = l.cell * kLats;
    const int spare = std::max(0, availWidth - mapWidth) / 2;
    l.map = QRect(kMargin + axisLeft + spare, top, mapWidth, mapHeight);

    const int legendLeft = l.map.right() + 1 + 14;
    // Room for the heading and for half of the top tick's label.
    const int barTop = l.map.top() + line + line / 2 + 4;
    const int barHeight = std::max(20, mapHeight * 6 / 10);
    l.legendBar = QRect(legendLeft, barTop, kSwatch, barHeight);
    l.noDataBox = QRect(legendLeft, l.legendBar.bottom() + 1 + line + 6, kSwatch, kSwatch);
    l.dotBox = l.noDataBox.translated(0, kSwatch + 8);
    return l;
}

QRect MapPage::CellRect(int lat, int lon) const {
    if (!IsGridCell(lat, lon)) return {};
    const Layout l = ComputeLayout();
    return QRect(l.map.left() + (lon - kFirstLon) * l.cell, l.map.top() + (kLastLat - lat) * l.cell, l.cell, l.cell);
}

void MapPage::RebuildCache(int cell) const {
    cache_ = QImage(kLons * cell, kLats * cell, QImage::Format_RGB32);
    QPainter p(&cache_);
    const QBrush hatch = HatchBrush();
    for (int row = 0; row < kLats; ++row) {
        for (int col = 0; col < kLons; ++col) {
            const QRect r(col * cell, row * cell, cell, cell);
            const std::size_t i = CellIndex(row, col);
            p.fillRect(r, QColor::fromRgb(colours_[i]));
            if (noData_[i]) p.fillRect(r, hatch);
            if (dotted_[i]) PaintDot(p, r);
        }
    }
    cacheCell_ = cell;
}

void MapPage::paintEvent(QPaintEvent*) {
    const Layout l = ComputeLayout();
    if (cacheCell_ != l.cell) RebuildCache(l.cell);
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawImage(l.map.topLeft(), cache_);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(l.map.adjusted(-1, -1, 0, 0));
    if (marked_) {
        const QRect cell = CellRect(markLat_, markLon_);
        // White on the cell's own edge, black just outside: visible on any colour.
        FillFrame(p, cell.adjusted(-2, -2, 2, 2), 2, Qt::black);
        FillFrame(p, cell, 1, Qt::white);
    }
    // The box being dragged, else the region chosen last.
    std::optional<Region> box = region_;
    if (pressCell_ && dragCell_ && *pressCell_ != *dragCell_)
        box = Region{std::min(pressCell_->first, dragCell_->first), std::max(pressCell_->first, dragCell_->first),
                     std::min(pressCell_->second, dragCell_->second), std::max(pressCell_->second, dragCell_->second)};
    if (box) {
        const QRect r = BoxRect(*box);
        FillFrame(p, r.adjusted(-2, -2, 2, 2), 2, Qt::black);
        FillFrame(p, r, 1, Qt::white);
    }
    PaintAxes(p, l);
    PaintLegend(p, l);
    PaintTitle(p, l);
}

void MapPage::PaintAxes(QPainter& p, const Layout& l) const {
    const QFontMetrics fm = fontMetrics();
    p.setPen(palette().color(QPalette::WindowText));
    for (int lat = 35; lat <= kLastLat; lat += 5) {
        const int y = l.map.top() + (kLastLat - lat) * l.cell + l.cell / 2;
        p.drawLine(l.map.left() - 1 - kTick, y, l.map.left() - 2, y);
        const QRect box(0, y - fm.height() / 2, l.map.left() - kTick - 4, fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, LatText(lat));
    }
    for (int lon = -25; lon <= kLastLon; lon += 5) {
        const int x = l.map.left() + (lon - kFirstLon) * l.cell + l.cell / 2;
        const bool labelled = lon % 10 == 0;
        p.drawLine(x, l.map.bottom() + 1, x, l.map.bottom() + (labelled ? kTick : kTick / 2));
        if (!labelled) continue;
        const QString text = LonText(lon);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w, l.map.bottom() + kTick + 2, 2 * w, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   text);
    }
}

void MapPage::PaintLegend(QPainter& p, const Layout& l) const {
    const QFontMetrics fm = fontMetrics();
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(ink);
    p.drawText(QRect(l.legendBar.left(), l.map.top(), width() - l.legendBar.left(), fm.height()),
               Qt::AlignLeft | Qt::AlignTop, unit_);

    p.fillRect(l.legendBar, diverging_ ? ScaleGradient(kDiverging, l.legendBar) : ScaleGradient(kScale, l.legendBar));
    p.drawRect(l.legendBar.adjusted(0, 0, -1, -1));

    // A field's scale gets a tick at 0.
    const int steps = diverging_ ? 4 : 5;
    const double bottom = diverging_ ? -scaleTop_ : 0.0;
    const double step = (scaleTop_ - bottom) / steps;
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    const int textLeft = l.legendBar.right() + 1 + kTick + 3;
    for (int k = 0; k <= steps; ++k) {
        const int y = l.legendBar.bottom() - static_cast<int>(std::lround(k * (l.legendBar.height() - 1) / double(steps)));
        p.drawLine(l.legendBar.right() + 1, y, l.legendBar.right() + kTick, y);
        p.drawText(QRect(textLeft, y - fm.height() / 2, width() - textLeft, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(bottom + k * step, 'f', decimals));
    }

    p.fillRect(l.noDataBox, QColor::fromRgb(kNoDataFill));
    p.fillRect(l.noDataBox, HatchBrush());
    p.drawRect(l.noDataBox.adjusted(0, 0, -1, -1));
    p.drawText(QRect(l.noDataBox.right() + 6, l.noDataBox.top() - 4, width(), l.noDataBox.height() + 8),
               Qt::AlignLeft | Qt::AlignVCenter, "no data");
    if (!diverging_ || dotLegend_.isEmpty()) return;
    p.fillRect(l.dotBox, QColor::fromRgb(kDiverging[3]));
    PaintDot(p, l.dotBox);
    p.drawRect(l.dotBox.adjusted(0, 0, -1, -1));
    p.drawText(QRect(l.dotBox.right() + 6, l.dotBox.top() - 4, width(), l.dotBox.height() + 8),
               Qt::AlignLeft | Qt::AlignVCenter, dotLegend_);
}

void MapPage::PaintTitle(QPainter& p, const Layout& l) const {
    p.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(l.titleRow, Qt::AlignLeft | Qt::AlignVCenter, dateText_);
    p.setFont(font());
    p.drawText(l.titleRow, Qt::AlignRight | Qt::AlignVCenter, cellText_);
}

std::optional<MapPage::CellPlace> MapPage::CellAt(const Layout& l, QPoint pos) const {
    if (!l.map.contains(pos)) return std::nullopt;
    const int col = std::clamp((pos.x() - l.map.left()) / l.cell, 0, kLons - 1);
    const int row = std::clamp((pos.y() - l.map.top()) / l.cell, 0, kLats - 1);
    return CellPlace{kLastLat - row, kFirstLon + col};
}

QRect MapPage::BoxRect(const Region& box) const {
    return CellRect(box.North, box.West).united(CellRect(box.South, box.East));
}

void MapPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressCell_ = dragCell_ = CellAt(ComputeLayout(), event->position().toPoint());
}

void MapPage::mouseMoveEvent(QMouseEvent* event) {
    if (!pressCell_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const Layout l = ComputeLayout();
    // Outside the map the box stops at the grid's edge.
    const QPoint pos = event->position().toPoint();
    const QPoint inside(std::clamp(pos.x(), l.map.left(), l.map.right()), std::clamp(pos.y(), l.map.top(), l.map.bottom()));
    const std::optional<CellPlace> cell = CellAt(l, inside);
    if (cell == dragCell_) return;
    dragCell_ = cell;
    update();
}

void MapPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressCell_) return QWidget::mouseReleaseEvent(event);
    const CellPlace from = *pressCell_;
    const std::optional<CellPlace> to = dragCell_;
    pressCell_.reset();
    dragCell_.reset();
    if (!to || *to == from) {
        update();
        emit cellClicked(from.first, from.second);
        return;
    }
    const Region box{std::min(from.first, to->first), std::max(from.first, to->first), std::min(from.second, to->second),
                     std::max(from.second, to->second)};
    SetRegion(box);
    emit regionDragged(box.South, box.North, box.West, box.East);
}

}  // namespace cie
