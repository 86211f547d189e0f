#include "app/map_page.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "text/number_format.h"

namespace cie {

namespace {

// A perceptually even scale from dark violet (low) to yellow (high), readable
// for most colour-blind eyes; no data is grey, which the scale never reaches.
constexpr std::array<QRgb, 9> kScale = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                         0x28ae80, 0x5ec962, 0xaadc32, 0xfde725};
constexpr QRgb kNoDataFill = 0xd4d4d4;
constexpr QRgb kNoDataHatch = 0x9a9a9a;

constexpr int kMargin = 6;
constexpr int kTick = 4;
constexpr int kSwatch = 14;

QRgb ScaleColour(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double pos = t * static_cast<double>(kScale.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(pos), kScale.size() - 2);
    const double f = pos - static_cast<double>(i);
    const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
    const QRgb a = kScale[i];
    const QRgb b = kScale[i + 1];
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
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
        colours_[i] = noData_[i] ? kNoDataFill : ScaleColour(static_cast<double>(doses[i]) / scaleTop_);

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
               Qt::AlignLeft | Qt::AlignTop, "kJ/m2");

    QLinearGradient gradient(l.legendBar.bottomLeft(), l.legendBar.topLeft());
    for (std::size_t i = 0; i < kScale.size(); ++i)
        gradient.setColorAt(static_cast<double>(i) / static_cast<double>(kScale.size() - 1), QColor::fromRgb(kScale[i]));
    p.fillRect(l.legendBar, gradient);
    p.drawRect(l.legendBar.adjusted(0, 0, -1, -1));

    constexpr int kSteps = 5;
    const double step = scaleTop_ / kSteps;
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    const int textLeft = l.legendBar.right() + 1 + kTick + 3;
    for (int k = 0; k <= kSteps; ++k) {
        const int y = l.legendBar.bottom() - static_cast<int>(std::lround(k * (l.legendBar.height() - 1) / double{kSteps}));
        p.drawLine(l.legendBar.right() + 1, y, l.legendBar.right() + kTick, y);
        p.drawText(QRect(textLeft, y - fm.height() / 2, width() - textLeft, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(k * step, 'f', decimals));
    }

    p.fillRect(l.noDataBox, QColor::fromRgb(kNoDataFill));
    p.fillRect(l.noDataBox, HatchBrush());
    p.drawRect(l.noDataBox.adjusted(0, 0, -1, -1));
    p.drawText(QRect(l.noDataBox.right() + 6, l.noDataBox.top() - 4, width(), l.noDataBox.height() + 8),
               Qt::AlignLeft | Qt::AlignVCenter, "no data");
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

void MapPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const Layout l = ComputeLayout();
    const QPoint pos = event->position().toPoint();
    if (!l.map.contains(pos)) return;
    const int col = std::clamp((pos.x() - l.map.left()) / l.cell, 0, kLons - 1);
    const int row = std::clamp((pos.y() - l.map.top()) / l.cell, 0, kLats - 1);
    emit cellClicked(kLastLat - row, kFirstLon + col);
}

}  // namespace cie
