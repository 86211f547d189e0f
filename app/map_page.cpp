// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_page.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "app/coastline_data.h"
#include "app/month_names.h"
#include "app/no_year_files_hint.h"
#include "engine/grid_climatology.h"
#include "text/number_format.h"

namespace cie {

namespace {

// A perceptually uniform sequential scale from dark violet (low) to yellow
// (high), readable for most colour-blind eyes. The two classes without a
// dose stay off it: light grey for no dose, white hatched for no file.
constexpr std::array<QRgb, 9> kScale = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                        0x28ae80, 0x5ec962, 0xaadc32, 0xfde725};
// Blue below 0, white at 0, red above: a trend or a change of a field.
constexpr std::array<QRgb, 7> kDiverging = {0x2166ac, 0x67a9cf, 0xd1e5f0, 0xf7f7f7, 0xfddbc7, 0xef8a62, 0xb2182b};
constexpr QRgb kNoDoseFill = 0xc8c8c8;
constexpr QRgb kNoFileFill = 0xffffff;
constexpr QRgb kNoFileHatch = 0x8c8c8c;

constexpr int kMargin = 6;
constexpr int kTick = 4;
constexpr int kSwatch = 14;

const char* const kNoDoseText = "no dose (0 or negative)";
const char* const kNoFileText = "no year file";
const char* const kBarTitle = "Daily erythemal dose [kJ/m2]";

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

QBrush HatchBrush() { return QBrush(QColor::fromRgb(kNoFileHatch), Qt::BDiagPattern); }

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

std::size_t CellIndex(int row, int col) { return static_cast<std::size_t>(row * kLons + col); }
std::size_t IndexOf(int lat, int lon) { return CellIndex(kLastLat - lat, lon - kFirstLon); }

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

const QPainterPath& CoastPath() {
    static const QPainterPath path = PathOf(Coastlines());
    return path;
}

const QPainterPath& BorderPath() {
    static const QPainterPath path = PathOf(Borders());
    return path;
}

// Tick step of the colour bar: 1, 2 or 5 times a power of ten, about 5 steps.
double TickStep(double top) {
    const double rough = top / 5;
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * base >= rough * (1 - 1e-9)) return m * base;
    return 10 * base;
}

}  // namespace

MapPage::MapPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetMap");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    classes_.fill(CellClass::NoYearFile);
    colours_.fill(kNoFileFill);

    scaleBox_ = new QComboBox(this);
    scaleBox_->setObjectName("MapScale");
    scaleBox_->setToolTip("Colour scale");
    scaleBox_->addItem(QString("Scale 0-%1 (all days)").arg(kDataSetScaleTop), static_cast<int>(MapScale::DataSet));
    scaleBox_->addItem("Scale of this year", static_cast<int>(MapScale::Year));
    scaleBox_->addItem("Scale of this day", static_cast<int>(MapScale::Day));
    scaleBox_->setCursor(Qt::ArrowCursor);
    connect(scaleBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetScale(static_cast<MapScale>(scaleBox_->itemData(index).toInt())); });
    saveButton_ = new QPushButton("Save picture...", this);
    saveButton_->setObjectName("MapSavePicture");
    saveButton_->setAutoDefault(false);
    saveButton_->setCursor(Qt::ArrowCursor);
    connect(saveButton_, &QPushButton::clicked, this, &MapPage::savePictureRequested);
    noYearFiles_ = NewNoYearFilesLabel(this);
}

void MapPage::ShowNoYearFiles(const QString& dataDir) {
    noYearFiles_->setText(NoYearFilesText(dataDir));
    noYearFiles_->show();
    // The note takes the top of the page: the title row and the map move down.
    PlaceControls();
    update();
}

QSize MapPage::sizeHint() const { return {657, 465}; }
QSize MapPage::minimumSizeHint() const { return {kLons * 2 + 200, kLats * 2 + 80}; }

void MapPage::ShowDay(const YearGridArray& grid, int year, int month, int day, int lat, int lon, bool yearFileFound) {
    const bool dayInGrid = IsGridMonth(month) && IsGridDay(day);
    dayTop_ = 0;
    for (int row = 0; row < kLats; ++row) {
        for (int col = 0; col < kLons; ++col) {
            const float v = dayInGrid ? grid[month - 1][day - 1][col][kLats - 1 - row] : 0.0f;
            const bool valid = std::isfinite(v) && v > 0;
            const std::size_t i = CellIndex(row, col);
            classes_[i] = !yearFileFound ? CellClass::NoYearFile : valid ? CellClass::Dose : CellClass::NoDose;
            doses_[i] = valid ? v : 0.0f;
            if (valid) dayTop_ = std::max(dayTop_, static_cast<double>(v));
        }
    }
    // The year's largest finite dose, over the block as one run of floats:
    // NaN and infinity select 0, which the compiler turns into vector code.
    const std::span<const float> all(&grid[0][0][0][0], sizeof(YearGridArray) / sizeof(float));
    float yearTop = 0;
    for (const float v : all) yearTop = std::max(yearTop, v <= std::numeric_limits<float>::max() ? v : 0.0f);
    yearTop_ = yearTop;
    loaded_ = true;
    marked_ = IsGridCell(lat, lon);
    markLat_ = lat;
    markLon_ = lon;
    title_ = "Daily erythemal dose on ";
    title_ += dayInGrid ? QString::number(day) + " " + kMonthNames[static_cast<std::size_t>(month - 1)]
                        : QString::number(day) + "." + QString::number(month) + ".";
    title_ += " " + QString::number(year);
    if (!yearFileFound) title_ += " (no year file)";
    field_ = false;
    scaleBox_->show();
    dotted_.fill(false);
    Recolour();
}

void MapPage::ShowField(std::span<const std::optional<double>> values, const std::vector<bool>& dotted,
                        const QString& title, const QString& unit, const QString& dotLegend) {
    double top = 0;
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const auto at = static_cast<std::size_t>(GridCellIndex(lat, lon));
            const double v = at < values.size() ? values[at].value_or(std::nan("")) : std::nan("");
            const std::size_t i = IndexOf(lat, lon);
            values_[i] = v;
            classes_[i] = std::isfinite(v) ? CellClass::Dose : CellClass::NoDose;
            dotted_[i] = std::isfinite(v) && at < dotted.size() && dotted[at];
            if (std::isfinite(v)) top = std::max(top, std::abs(v));
        }
    }
    fieldTop_ = NiceCeiling(top);
    field_ = true;
    scaleBox_->hide();  // the dose scales do not apply to a field
    loaded_ = true;
    marked_ = false;
    title_ = title;
    unit_ = unit;
    dotLegend_ = dotLegend;
    Recolour();
}

void MapPage::SetRegion(std::optional<Region> region) {
    region_ = region && IsGridRegion(*region) ? region : std::nullopt;
    update();
}

void MapPage::SetScale(MapScale scale) {
    scale_ = scale;
    const int index = scaleBox_->findData(static_cast<int>(scale));
    if (index != scaleBox_->currentIndex()) scaleBox_->setCurrentIndex(index);
    Recolour();
}

double MapPage::ScaleTop() const {
    if (field_) return fieldTop_;
    switch (scale_) {
        case MapScale::DataSet: return kDataSetScaleTop;
        case MapScale::Year: return NiceCeiling(yearTop_);
        case MapScale::Day: return NiceCeiling(dayTop_);
    }
    return kDataSetScaleTop;
}

void MapPage::Recolour() {
    const double top = ScaleTop();
    for (std::size_t i = 0; i < kCellCount; ++i) {
        switch (classes_[i]) {
            case CellClass::Dose:
                colours_[i] = field_ ? ScaleColour(kDiverging, (values_[i] / top + 1.0) / 2.0)
                                     : ScaleColour(kScale, static_cast<double>(doses_[i]) / top);
                break;
            case CellClass::NoDose: colours_[i] = kNoDoseFill; break;
            case CellClass::NoYearFile: colours_[i] = kNoFileFill; break;
        }
    }
    cacheCell_ = 0;
    update();
}

CellClass MapPage::ClassOf(int lat, int lon) const {
    return IsGridCell(lat, lon) ? classes_[IndexOf(lat, lon)] : CellClass::NoYearFile;
}

QRgb MapPage::ColourOf(int lat, int lon) const {
    return IsGridCell(lat, lon) ? colours_[IndexOf(lat, lon)] : kNoFileFill;
}

MapPage::Layout MapPage::ComputeLayout() const {
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    Layout l;
    l.TitleRow = QRect(kMargin, kMargin + noteSpace_, std::max(0, width() - 2 * kMargin), std::max(line + 4, 24));
    const int axisLeft = fm.horizontalAdvance(LatText(80)) + kTick + 4;
    const int axisBottom = kTick + 2 + line;
    const int barColumn = kSwatch + kTick + 3 + fm.horizontalAdvance("00.0") + 6 + line;
    const int classColumn =
        kSwatch + 6 + std::max(fm.horizontalAdvance("(0 or negative)"), fm.horizontalAdvance(kNoFileText));
    const int legendWidth = 14 + std::max(barColumn, classColumn);
    const int top = l.TitleRow.bottom() + 1 + 6;
    const int availWidth = width() - 2 * kMargin - axisLeft - legendWidth;
    const int availHeight = height() - top - axisBottom - kMargin;
    l.Cell = std::max(1, std::min(availWidth / kLons, availHeight / kLats));
    const int mapWidth = l.Cell * kLons;
    const int mapHeight = l.Cell * kLats;
    const int spare = std::max(0, availWidth - mapWidth) / 2;
    l.Map = QRect(kMargin + axisLeft + spare, top, mapWidth, mapHeight);

    const int legendLeft = l.Map.right() + 1 + 14;
    // Room for half of the top tick's label.
    const int barTop = l.Map.top() + line / 2 + 2;
    const int barHeight = std::max(20, mapHeight - 5 * line - 2 * kSwatch);
    l.LegendBar = QRect(legendLeft, barTop, kSwatch, barHeight);
    l.NoDoseBox = QRect(legendLeft, l.LegendBar.bottom() + 1 + line + 4, kSwatch, kSwatch);
    l.NoFileBox = QRect(legendLeft, l.NoDoseBox.bottom() + 1 + 2 * line, kSwatch, kSwatch);
    return l;
}

void MapPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

void MapPage::PlaceControls() {
    noteSpace_ = 0;
    if (!noYearFiles_->isHidden()) {
        const int noteWidth = std::max(0, width() - 2 * kMargin);
        const int noteHeight = noYearFiles_->heightForWidth(noteWidth);
        noYearFiles_->setGeometry(kMargin, kMargin, noteWidth, noteHeight);
        noteSpace_ = noteHeight + 6;
    }
    const Layout l = ComputeLayout();
    const QSize button = saveButton_->sizeHint();
    const QSize box = scaleBox_->sizeHint();
    const int h = std::min(l.TitleRow.height(), std::max(button.height(), box.height()));
    saveButton_->setGeometry(l.TitleRow.right() + 1 - button.width(), l.TitleRow.top(), button.width(), h);
    scaleBox_->setGeometry(saveButton_->x() - 6 - box.width(), l.TitleRow.top(), box.width(), h);
}

QRect MapPage::CellRect(int lat, int lon) const {
    if (!IsGridCell(lat, lon)) return {};
    const Layout l = ComputeLayout();
    return QRect(l.Map.left() + (lon - kFirstLon) * l.Cell, l.Map.top() + (kLastLat - lat) * l.Cell, l.Cell, l.Cell);
}

bool MapPage::CellAt(QPoint pos, int& lat, int& lon) const {
    const Layout l = ComputeLayout();
    if (!l.Map.contains(pos)) return false;
    lon = kFirstLon + std::clamp((pos.x() - l.Map.left()) / l.Cell, 0, kLons - 1);
    lat = kLastLat - std::clamp((pos.y() - l.Map.top()) / l.Cell, 0, kLats - 1);
    return true;
}

QString MapPage::ToolTipAt(QPoint pos) const {
    int lat = 0, lon = 0;
    if (!loaded_ || !CellAt(pos, lat, lon)) return {};
    QString text = LatText(lat) + " " + LonText(lon) + ": ";
    const std::size_t i = IndexOf(lat, lon);
    switch (classes_[i]) {
        case CellClass::Dose:
            if (field_) return text + QString::fromStdString(FormatDose(values_[i])) + " " + unit_;
            return text + QString::fromStdString(FormatDose(doses_[i])) + " kJ/m2";
        case CellClass::NoDose: return text + kNoDoseText;
        case CellClass::NoYearFile: return text + kNoFileText;
    }
    return text;
}

bool MapPage::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        int lat = 0, lon = 0;
        if (text.isEmpty() || !CellAt(help->pos(), lat, lon)) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Kept while the pointer stays in the cell, renewed in the next.
            QToolTip::showText(help->globalPos(), text, this, CellRect(lat, lon));
        }
        return true;
    }
    return QWidget::event(event);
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
            if (classes_[i] == CellClass::NoYearFile) p.fillRect(r, hatch);
            if (dotted_[i]) PaintDot(p, r);
        }
    }
    cacheCell_ = cell;
}

Picture MapPage::MapPicture() const {
    return {size(), [this](QPainter& painter) {
                // Only the page's own drawing: the combo box and the button
                // are controls, not part of the picture.
                const_cast<MapPage*>(this)->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            }};
}

void MapPage::paintEvent(QPaintEvent*) {
    const Layout l = ComputeLayout();
    if (cacheCell_ != l.Cell) RebuildCache(l.Cell);
    if (linesCell_ != l.Cell) RebuildLines(l.Cell);
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawImage(l.Map.topLeft(), cache_);
    p.drawImage(l.Map.topLeft(), lines_);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(l.Map.adjusted(-1, -1, 0, 0));
    if (marked_) {
        const QRect cell = CellRect(markLat_, markLon_);
        // White on the cell's own edge, black just outside: visible on any colour.
        FillFrame(p, cell.adjusted(-2, -2, 2, 2), 2, Qt::black);
        FillFrame(p, cell, 1, Qt::white);
    }
    // The box being dragged, else the region chosen last.
    if (const std::optional<Region> box = DraggedBox() ? DraggedBox() : region_) {
        const QRect r = BoxRect(*box);
        FillFrame(p, r.adjusted(-2, -2, 2, 2), 2, Qt::black);
        FillFrame(p, r, 1, Qt::white);
    }
    PaintAxes(p, l);
    PaintLegend(p, l);
    PaintTitle(p, l);
    if (!loaded_) {
        const QString hint =
            "Nothing read yet: a change of date or place on the page \"Daily sums\"\n"
            "(or Read year) shows that day here.";
        const QRect box = p.fontMetrics().boundingRect(l.Map, Qt::AlignCenter, hint).adjusted(-10, -6, 10, 6);
        p.fillRect(box, QColor(255, 255, 255, 230));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.drawText(l.Map, Qt::AlignCenter, hint);
    }
}

void MapPage::RebuildLines(int cell) const {
    lines_ = QImage(kLons * cell, kLats * cell, QImage::Format_ARGB32_Premultiplied);
    lines_.fill(Qt::transparent);
    QPainter p(&lines_);
    p.setRenderHint(QPainter::Antialiasing);
    // Cell (lat, lon) covers lon-0.5..lon+0.5 and lat-0.5..lat+0.5 degrees.
    QTransform toPixels;
    toPixels.translate(-(kFirstLon - 0.5) * cell, (kLastLat + 0.5) * cell);
    toPixels.scale(cell, -cell);
    const QPainterPath coast = toPixels.map(CoastPath());
    const QPainterPath borders = toPixels.map(BorderPath());
    p.setBrush(Qt::NoBrush);
    // A pale halo keeps the dark lines visible on the dark end of the scale.
    p.setPen(QPen(QColor(255, 255, 255, 150), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(coast);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(borders);
    p.setPen(QPen(QColor(20, 20, 20), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(coast);
    p.setPen(QPen(QColor(50, 50, 50), 0.8, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(borders);
    linesCell_ = cell;
}

void MapPage::PaintAxes(QPainter& p, const Layout& l) const {
    const QFontMetrics fm = fontMetrics();
    p.setPen(palette().color(QPalette::WindowText));
    for (int lat = 35; lat <= kLastLat; lat += 5) {
        const int y = l.Map.top() + (kLastLat - lat) * l.Cell + l.Cell / 2;
        p.drawLine(l.Map.left() - 1 - kTick, y, l.Map.left() - 2, y);
        const QRect box(0, y - fm.height() / 2, l.Map.left() - kTick - 4, fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, LatText(lat));
    }
    for (int lon = -25; lon <= kLastLon; lon += 5) {
        const int x = l.Map.left() + (lon - kFirstLon) * l.Cell + l.Cell / 2;
        const bool labelled = lon % 10 == 0;
        p.drawLine(x, l.Map.bottom() + 1, x, l.Map.bottom() + (labelled ? kTick : kTick / 2));
        if (!labelled) continue;
        const QString text = LonText(lon);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w, l.Map.bottom() + kTick + 2, 2 * w, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

void MapPage::PaintLegend(QPainter& p, const Layout& l) const {
    const QFontMetrics fm = fontMetrics();
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(ink);

    p.fillRect(l.LegendBar, field_ ? ScaleGradient(kDiverging, l.LegendBar) : ScaleGradient(kScale, l.LegendBar));
    p.drawRect(l.LegendBar.adjusted(0, 0, -1, -1));

    const double top = ScaleTop();
    const double bottom = field_ ? -top : 0.0;
    // A field's bar: both ends, their halves and 0.
    const double step = field_ ? top / 2 : TickStep(top);
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    const int textLeft = l.LegendBar.right() + 1 + kTick + 3;
    int labelRight = textLeft;
    for (int k = 0; bottom + k * step <= top * (1 + 1e-9); ++k) {
        const double value = bottom + k * step;
        const int y = l.LegendBar.bottom() -
                      static_cast<int>(std::lround((value - bottom) / (top - bottom) * (l.LegendBar.height() - 1)));
        p.drawLine(l.LegendBar.right() + 1, y, l.LegendBar.right() + kTick, y);
        const QString text = QString::number(value, 'f', decimals);
        labelRight = std::max(labelRight, textLeft + fm.horizontalAdvance(text));
        p.drawText(QRect(textLeft, y - fm.height() / 2, width() - textLeft, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The bar's title runs upwards beside its labels.
    p.save();
    p.translate(labelRight + 6 + fm.ascent(), l.LegendBar.center().y());
    p.rotate(-90);
    p.drawText(QRect(-l.LegendBar.height(), -fm.ascent(), 2 * l.LegendBar.height(), fm.height()), Qt::AlignCenter,
               field_ ? unit_ : QString(kBarTitle));
    p.restore();

    p.fillRect(l.NoDoseBox, QColor::fromRgb(kNoDoseFill));
    p.drawRect(l.NoDoseBox.adjusted(0, 0, -1, -1));
    p.drawText(QRect(l.NoDoseBox.right() + 6, l.NoDoseBox.top() - 2, width(), 2 * fm.height()),
               Qt::AlignLeft | Qt::AlignTop, field_ ? "no value" : "no dose\n(0 or negative)");
    if (field_) {
        if (dotLegend_.isEmpty()) return;
        p.fillRect(l.NoFileBox, QColor::fromRgb(kDiverging[3]));
        PaintDot(p, l.NoFileBox);
        p.drawRect(l.NoFileBox.adjusted(0, 0, -1, -1));
        p.drawText(QRect(l.NoFileBox.right() + 6, l.NoFileBox.top() - 4, width(), l.NoFileBox.height() + 8),
                   Qt::AlignLeft | Qt::AlignVCenter, dotLegend_);
        return;
    }
    p.fillRect(l.NoFileBox, QColor::fromRgb(kNoFileFill));
    p.fillRect(l.NoFileBox, HatchBrush());
    p.drawRect(l.NoFileBox.adjusted(0, 0, -1, -1));
    p.drawText(QRect(l.NoFileBox.right() + 6, l.NoFileBox.top() - 4, width(), l.NoFileBox.height() + 8),
               Qt::AlignLeft | Qt::AlignVCenter, kNoFileText);
}

void MapPage::PaintTitle(QPainter& p, const Layout& l) const {
    p.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(l.TitleRow, Qt::AlignLeft | Qt::AlignVCenter, loaded_ ? title_ : QString("Daily erythemal dose"));
    p.setFont(font());
}

QRect MapPage::BoxRect(const Region& box) const {
    return CellRect(box.North, box.West).united(CellRect(box.South, box.East));
}

std::optional<Region> MapPage::DraggedBox() const {
    if (!pressCell_ || !dragCell_ || *pressCell_ == *dragCell_) return std::nullopt;
    return Region{std::min(pressCell_->first, dragCell_->first), std::max(pressCell_->first, dragCell_->first),
                  std::min(pressCell_->second, dragCell_->second), std::max(pressCell_->second, dragCell_->second)};
}

void MapPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    int lat = 0, lon = 0;
    pressCell_.reset();
    if (CellAt(event->position().toPoint(), lat, lon)) pressCell_ = CellPlace{lat, lon};
    dragCell_ = pressCell_;
}

void MapPage::mouseMoveEvent(QMouseEvent* event) {
    if (!pressCell_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // Outside the map the box stops at the grid's edge.
    const Layout l = ComputeLayout();
    const QPoint pos = event->position().toPoint();
    const QPoint inside(std::clamp(pos.x(), l.Map.left(), l.Map.right()),
                        std::clamp(pos.y(), l.Map.top(), l.Map.bottom()));
    int lat = 0, lon = 0;
    if (!CellAt(inside, lat, lon) || dragCell_ == CellPlace{lat, lon}) return;
    dragCell_ = CellPlace{lat, lon};
    update();
}

void MapPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressCell_) return QWidget::mouseReleaseEvent(event);
    const std::optional<Region> box = DraggedBox();
    const CellPlace from = *pressCell_;
    pressCell_.reset();
    dragCell_.reset();
    if (!box) {
        update();
        emit cellClicked(from.first, from.second);
        return;
    }
    SetRegion(box);
    emit regionDragged(box->South, box->North, box->West, box->East);
}

}  // namespace cie
