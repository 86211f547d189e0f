// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_page.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

#include "app/data_source.h"
#include "app/dose_unit.h"
#include "app/map_page_parts.h"
#include "app/month_names.h"
#include "app/no_year_files_hint.h"
#include "engine/grid_climatology.h"
#include "text/number_format.h"

namespace cie {

// Draws one value per grid cell as a colour map with axes and legend, and turns pointer and key
// input into signals. ShowDay or ShowField fills the per-cell arrays, Recolour derives the colours
// from them and marks the cell image stale, and the next paint rebuilds it. Geometry is not
// stored: Layout works it out anew from the widget's size, its font and the two spaces that
// PlaceControls measures, so PlaceControls has to run after a label's text or visibility changes.
// A second page can mirror the first through ShowSameAs, which copies state without emitting, so
// that two linked pages do not answer each other endlessly.
static_assert(std::is_same_v<QRgb, MapColour>, "a map colour is drawn as a QRgb");

namespace {

const char* const kNoDoseText = "no dose (0 or negative)";
const char* const kPolarNightText = "polar night: no dose that day in the other years either, a dose of 0";
const char* const kNoFileText = "no year file";
const char* const kNotReadHint =
    "Nothing read yet: a change of date or place on the page \"Daily sums\"\n"
    "(or Read year) shows that day here.";
const char* const kBarTitle = "Daily erythemal dose [kJ/m2]";

// Runs from the bar's foot to its top, so the first stop is the lowest value. Stops are spread
// evenly: five of them land at 0, 0.25, 0.5, 0.75 and 1. At least two are needed, as the divisor
// is their count less one.
QLinearGradient ScaleGradient(std::span<const MapColour> stops, const QRect& bar) {
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    for (std::size_t i = 0; i < stops.size(); ++i)
        gradient.setColorAt(static_cast<double>(i) / static_cast<double>(stops.size() - 1), QColor::fromRgb(stops[i]));
    return gradient;
}

// A frame `thickness` pixels wide just inside `r`, with exact pixel edges.
void FillFrame(QPainter& p, const QRect& r, int thickness, const QColor& colour) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), thickness), colour);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with top 0, height 10
    // and thickness 2, bottom() is 9 and the strip covers rows 8 and 9. The same holds for right()
    // below.
    p.fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.top(), thickness, r.height()), colour);
    p.fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), colour);
}

// White on the box's own edge, black just outside: visible on any colour.
void Outline(QPainter& p, const QRect& box) {
    // Growing the box by 2 and framing it 2 thick leaves the black wholly outside: for columns 10
    // to 19 it fills 8, 9, 20 and 21, and the white line then takes 10 and 19.
    FillFrame(p, box.adjusted(-2, -2, 2, 2), 2, Qt::black);
    FillFrame(p, box, 1, Qt::white);
}

}  // namespace

using namespace map_page;

MapPage::MapPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetMap");
    // Qt no longer clears the background before a paint, so PaintPage has to fill the whole
    // rectangle itself, which it does first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    // Tab reaches the map, whose arrow keys move the chosen cell.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Map of the daily dose");
    // Class and colour are set as a pair: PaintCells takes the fill from one and the hatching from
    // the other, and a paint can come before the first Recolour.
    classes_.fill(CellClass::NoYearFile);
    colours_.fill(kNoFileFill);

    // Left of the scale boxes, and so first in the tab order.
    unitBox_ = NewUnitBox(this, "MapUnit");
    // A child widget without a cursor of its own takes its parent's, so the map's cross would show
    // over the controls.
    unitBox_->setCursor(Qt::ArrowCursor);
    // The dose colours do not depend on the unit, so what changes here is text. SetFieldKind is
    // called with the kind unchanged because it rewrites the fixed scale's entry in the new unit;
    // the controls are then placed again, as their widths follow their texts.
    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this] {
        scaleBox_->setItemText(0, QString("Scale 0-%1 (all days)").arg(InUnit(kDataSetScaleTop, Unit())));
        SetFieldKind(fieldKind_);
        PlaceControls();
        update();
        emit shownChanged();
    });
    scaleBox_ = new QComboBox(this);
    scaleBox_->setObjectName("MapScale");
    scaleBox_->setToolTip("Colour scale");
    // Has to stay entry 0, because the unit box's handler rewrites its text by that index.
    scaleBox_->addItem(QString("Scale 0-%1 (all days)").arg(kDataSetScaleTop), static_cast<int>(MapScale::DataSet));
    scaleBox_->addItem("Scale of this year", static_cast<int>(MapScale::Year));
    scaleBox_->addItem("Scale of this day", static_cast<int>(MapScale::Day));
    scaleBox_->setCursor(Qt::ArrowCursor);
    // Connected after the entries are added: the first addItem on an empty combo box selects it
    // and emits currentIndexChanged, which would call SetScale on a page only half built.
    connect(scaleBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetScale(static_cast<MapScale>(scaleBox_->itemData(index).toInt())); });
    fieldScaleBox_ = new QComboBox(this);
    fieldScaleBox_->setObjectName("FieldScale");
    fieldScaleBox_->setToolTip("Colour scale");
    fieldScaleBox_->setAccessibleName("Colour scale");
    fieldScaleBox_->addItem("Scale fitted to the map", static_cast<int>(FieldScale::Fitted));
    // The empty text is filled in by SetFieldKind, which addresses this entry as index 1; the
    // order of the two entries is therefore fixed.
    fieldScaleBox_->addItem(QString(), static_cast<int>(FieldScale::Fixed));
    fieldScaleBox_->setCursor(Qt::ArrowCursor);
    fieldScaleBox_->hide();
    connect(fieldScaleBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetFieldScale(static_cast<FieldScale>(fieldScaleBox_->itemData(index).toInt())); });
    // Has to come after both the unit box and this box exist. As field_ is still false, it does
    // not reach PlaceControls, which would use the save button and the labels before they are
    // created below.
    SetFieldKind(FieldKind::Trend);
    saveButton_ = new QPushButton("Save picture...", this);
    saveButton_->setObjectName("MapSavePicture");
    // Inside a dialog an auto-default button could be pressed by Enter; this keeps the key from
    // starting a save.
    saveButton_->setAutoDefault(false);
    saveButton_->setCursor(Qt::ArrowCursor);
    connect(saveButton_, &QPushButton::clicked, this, &MapPage::savePictureRequested);
    // Right of the save button, and so after it in the tab order.
    openButton_ = new QPushButton("Open map window", this);
    openButton_->setObjectName("OpenMapWindow");
    openButton_->setAccessibleName("Open the map in a window of its own");
    openButton_->setToolTip("The map in a window of its own, to zoom and pan");
    openButton_->setAutoDefault(false);
    openButton_->setCursor(Qt::ArrowCursor);
    connect(openButton_, &QPushButton::clicked, this, &MapPage::openWindowRequested);
    noYearFiles_ = NewNoYearFilesLabel(this);
    source_ = NewDataSourceLabel(this, "MapSource");
}

// The box is the one place the unit is kept; there is no member beside it that could disagree.
DoseUnit MapPage::Unit() const { return UnitOf(unitBox_); }

// Changes the box alone and leaves the rest to the handler connected in the constructor. Asking
// for the unit already chosen does nothing and emits nothing.
void MapPage::SetUnit(DoseUnit unit) {
    const int index = unitBox_->findData(static_cast<int>(unit));
    if (index != unitBox_->currentIndex()) unitBox_->setCurrentIndex(index);
}

void MapPage::ShowDataSource(bool synthetic, const CfSourceDescription* netcdf) {
    // The cie:: is needed: inside the class the bare name finds this method, not the free function
    // that fills the label. The new text may wrap to another number of lines, which is why the
    // controls are placed again.
    cie::ShowDataSource(source_, synthetic, netcdf);
    PlaceControls();
    update();
    emit shownChanged();
}

void MapPage::ShowNoYearFiles(const QString& dataDir) {
    noYearFiles_->setText(NoYearFilesText(dataDir));
    noYearFiles_->show();
    // The note takes the top of the page: the title row and the map move down.
    PlaceControls();
    update();
    emit shownChanged();
}

void MapPage::HideNoYearFiles() {
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the page as a whole is off screen, and the note would then stay on.
    if (noYearFiles_->isHidden()) return;
    noYearFiles_->hide();
    PlaceControls();
    update();
    emit shownChanged();
}

QSize MapPage::sizeHint() const { return {657, 465}; }
QSize MapPage::minimumSizeHint() const { return {kLons * 2 + 200, kLats * 2 + 80}; }

void MapPage::ShowDay(const YearGridArray& grid, int year, int month, int day, int lat, int lon, bool yearFileFound,
                      const PolarNightDays* night) {
    // GridDose is asked only for a month and day the grid has; otherwise each cell counts as 0.
    // The title follows the same test, as there is no month name to look up: day 32 of month 13
    // reads "32.13." followed by the year.
    const bool dayInGrid = IsGridMonth(month) && IsGridDay(day);
    dayTop_ = 0;
    for (int la = kFirstLat; la <= kLastLat; ++la) {
        for (int lo = kFirstLon; lo <= kLastLon; ++lo) {
            const float v = dayInGrid ? GridDose(grid, month, day, {la, lo}) : 0.0f;
            const std::size_t i = IndexOf(la, lo);
            classes_[i] = ClassOfDose(v, yearFileFound, night && night->At({la, lo}, month, day));
            // The day's top is the grid's, with or without the year's file.
            const bool valid = ClassOfDose(v, true) == CellClass::Dose;
            doses_[i] = valid ? v : 0.0f;
            if (valid) dayTop_ = std::max(dayTop_, static_cast<double>(v));
        }
    }
    // Views the four-dimensional array as one flat run of floats. This relies on YearGridArray
    // being a plain nested array, whose elements lie without gaps and whose sizeof covers them
    // all.
    yearTop_ = LargestFiniteDose(std::span<const float>(&grid[0][0][0][0], sizeof(YearGridArray) / sizeof(float)));
    loaded_ = true;
    // markLat_ and markLon_ are stored even when they lie outside the grid, so they mean something
    // only while marked_ is true; check it before using them as a cell.
    marked_ = IsGridCell(lat, lon);
    markLat_ = lat;
    markLon_ = lon;
    title_ = "Daily erythemal dose on ";
    title_ += dayInGrid ? QString::number(day) + " " + kMonthNames[static_cast<std::size_t>(month - 1)]
                        : QString::number(day) + "." + QString::number(month) + ".";
    title_ += " " + QString::number(year);
    if (!yearFileFound) title_ += " (no year file)";
    // Has to be set before Recolour, which chooses between dose and field colours by it, as
    // ScaleTop does. The details and dots belong to the field that was on show and go with it.
    field_ = false;
    details_.clear();
    fieldScaleBox_->hide();
    scaleBox_->show();
    dotted_.fill(false);
    Recolour();
}

void MapPage::ShowField(std::span<const std::optional<double>> values, const std::vector<bool>& dotted,
                        const QString& title, const QString& unit, const QString& dotLegend) {
    double top = 0;
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            // Two orders meet here: the caller's arrays go by GridCellIndex, the page's own by
            // IndexOf. Using one for the other would put values in the wrong cells.
            const auto at = static_cast<std::size_t>(GridCellIndex(lat, lon));
            // A list shorter than the grid is allowed: cells past its end get NaN, just like those
            // with an empty optional.
            const double v = at < values.size() ? values[at].value_or(std::nan("")) : std::nan("");
            const std::size_t i = IndexOf(lat, lon);
            values_[i] = v;
            classes_[i] = ClassOfFigure(v);
            const bool valid = classes_[i] == CellClass::Dose;
            // A dot is kept only where there is a value to go with it, and a short `dotted` list
            // means no dot for the cells past its end.
            dotted_[i] = valid && at < dotted.size() && dotted[at];
            // Magnitudes are compared because the scale is symmetric about 0: values of -3 and 2
            // give 3. With no valid value the largest stays 0.
            if (valid) top = std::max(top, std::abs(v));
        }
    }
    fieldLargest_ = top;
    field_ = true;
    details_.clear();
    scaleBox_->hide();  // the dose scales do not apply to a field
    fieldScaleBox_->show();
    // Comes after field_ is set, since the unit box is placed beside whichever scale box belongs
    // to the mode.
    PlaceControls();
    loaded_ = true;
    marked_ = false;
    title_ = title;
    unit_ = unit;
    dotLegend_ = dotLegend;
    Recolour();
}

void MapPage::SetFieldDetails(std::vector<QString> details) {
    details_ = std::move(details);
    // No repaint is asked for, because the details appear in tooltips alone; the signal lets a
    // mirroring page fetch them.
    emit shownChanged();
}

void MapPage::SetRegion(std::optional<Region> region) {
    // A region that does not fit the grid is treated as none, so what is stored here can be drawn
    // and passed on without another check.
    region_ = region && IsGridRegion(*region) ? region : std::nullopt;
    update();
    emit shownChanged();
}

// Members are assigned directly, as the setters would emit shownChanged. The view and any drag or
// pan under way are left alone, so a zoomed map keeps its place while its content is replaced. A
// new member that affects what is shown has to be added here too.
void MapPage::ShowSameAs(const MapPage& page) {
    doses_ = page.doses_;
    classes_ = page.classes_;
    colours_ = page.colours_;
    values_ = page.values_;
    dotted_ = page.dotted_;
    scale_ = page.scale_;
    loaded_ = page.loaded_;
    dayTop_ = page.dayTop_;
    yearTop_ = page.yearTop_;
    marked_ = page.marked_;
    markLat_ = page.markLat_;
    markLon_ = page.markLon_;
    title_ = page.title_;
    field_ = page.field_;
    fieldLargest_ = page.fieldLargest_;
    fieldKind_ = page.fieldKind_;
    fieldScale_ = page.fieldScale_;
    unit_ = page.unit_;
    dotLegend_ = page.dotLegend_;
    details_ = page.details_;
    region_ = page.region_;
    {
        // The boxes say what the page's say; their signals would act on it.
        const QSignalBlocker unit(unitBox_), scale(scaleBox_), fieldScale(fieldScaleBox_);
        unitBox_->setCurrentIndex(page.unitBox_->currentIndex());
        // The entry texts have to be copied as well: with the unit box's signals blocked, the
        // handler that would rewrite them for the new unit does not run.
        for (const auto& [to, from] : {std::pair{scaleBox_, page.scaleBox_}, {fieldScaleBox_, page.fieldScaleBox_}}) {
            for (int i = 0; i < from->count() && i < to->count(); ++i) to->setItemText(i, from->itemText(i));
            to->setCurrentIndex(from->currentIndex());
        }
        fieldScaleBox_->adjustSize();
    }
    scaleBox_->setVisible(!field_);
    fieldScaleBox_->setVisible(field_);
    noYearFiles_->setText(page.noYearFiles_->text());
    noYearFiles_->setVisible(!page.noYearFiles_->isHidden());
    source_->setText(page.source_->text());
    source_->setStyleSheet(page.source_->styleSheet());
    // The colours were replaced without Recolour, so the cell image is marked stale here. The line
    // image can stay, as it depends on the cell size and the screen alone.
    cacheCell_ = 0;
    PlaceControls();
    update();
}

void MapPage::TakeChoicesOf(const MapPage& other) {
    // Read first: each change below may make `other` show this page again.
    const DoseUnit unit = other.Unit();
    const MapScale scale = other.Scale();
    const FieldScale fieldScale = other.FieldScaleChoice();
    // This ends the exchange between two linked pages. SetScale recolours and emits even for an
    // unchanged scale, so without the early return each could keep setting off the other.
    if (unit == Unit() && scale == scale_ && fieldScale == fieldScale_) return;
    SetUnit(unit);
    SetScale(scale);
    SetFieldScale(fieldScale);
}

// Works from code and from the box alike. Called from code, setCurrentIndex emits and the handler
// enters this method again with the same scale; the index then matches, so the recursion stops
// after one level.
void MapPage::SetScale(MapScale scale) {
    scale_ = scale;
    const int index = scaleBox_->findData(static_cast<int>(scale));
    if (index != scaleBox_->currentIndex()) scaleBox_->setCurrentIndex(index);
    Recolour();
}

void MapPage::SetFieldKind(FieldKind kind) {
    fieldKind_ = kind;
    fieldScaleBox_->setItemText(1, QString("Fixed scale %1%2")
                                       .arg(QChar(0x00B1))
                                       .arg(unitBox_ ? InUnit(FixedFieldTop(kind), Unit()) : FixedFieldTop(kind)));
    fieldScaleBox_->adjustSize();
    if (field_) {
        // The entry's new text can change the box's width, and the unit box to its left has to
        // move with it.
        PlaceControls();
        Recolour();
    } else {
        emit shownChanged();  // the fixed scale's name
    }
}

void MapPage::SetFieldScale(FieldScale scale) {
    fieldScale_ = scale;
    const int index = fieldScaleBox_->findData(static_cast<int>(scale));
    if (index != fieldScaleBox_->currentIndex()) fieldScaleBox_->setCurrentIndex(index);
    // With doses on show the choice is just remembered; the next ShowField picks it up through its
    // own Recolour.
    if (field_) Recolour();
}

double MapPage::ScaleTop() const {
    return field_ ? FieldTopOf(fieldScale_, fieldKind_, fieldLargest_) : ScaleTopOf(scale_, dayTop_, yearTop_);
}

void MapPage::Recolour(bool tell) {
    const double top = ScaleTop();
    for (std::size_t i = 0; i < kCellCount; ++i) {
        switch (classes_[i]) {
            case CellClass::Dose:
                colours_[i] = field_ ? FieldColour(values_[i], top) : DoseColour(static_cast<double>(doses_[i]), top);
                break;
            case CellClass::NoDose: colours_[i] = kNoDoseFill; break;
            case CellClass::NoYearFile: colours_[i] = kNoFileFill; break;
            // Polar night gets the colour of 0 on the dose scale, since it is a known value, while
            // a missing dose gets a fill that is not taken from the scale.
            case CellClass::PolarNight: colours_[i] = DoseColour(0.0, top); break;
        }
    }
    // 0 marks the cell image as stale: PaintPage compares this number with the layout's cell size
    // and rebuilds when they differ. A change to colours_ that skips this would leave the old
    // picture on screen.
    cacheCell_ = 0;
    update();
    if (tell) emit shownChanged();
}

CellClass MapPage::ClassOf(int lat, int lon) const {
    return IsGridCell(lat, lon) ? classes_[IndexOf(lat, lon)] : CellClass::NoYearFile;
}

QRgb MapPage::ColourOf(int lat, int lon) const {
    return IsGridCell(lat, lon) ? colours_[IndexOf(lat, lon)] : kNoFileFill;
}

MapLayout MapPage::Layout() const {
    const QFontMetrics fm = fontMetrics();
    MapTextRoom text;
    text.Line = fm.height();
    // The room for labels is measured on fixed sample texts, not on the labels in use, so the map
    // does not shift when another day or scale brings shorter or longer figures.
    text.LatLabel = fm.horizontalAdvance(LatText(80));
    text.BarLabel = fm.horizontalAdvance("00.0");
    text.ClassLabel = std::max(fm.horizontalAdvance("(0 or negative)"), fm.horizontalAdvance(kNoFileText));
    // The data set's line takes the page's foot.
    const QSize room = size() - QSize(0, sourceSpace_);
    return view_ ? LayOutViewedMap(room, noteSpace_, text, *view_) : LayOutMap(room, noteSpace_, text);
}

void MapPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

// The order matters: the note and the source line are measured first, because Layout reads
// noteSpace_ and sourceSpace_ to find the title row in which the other controls are then placed.
void MapPage::PlaceControls() {
    noteSpace_ = 0;
    if (!noYearFiles_->isHidden()) {
        // On a page narrower than its two margins the width becomes 0 instead of negative.
        const int noteWidth = std::max(0, width() - 2 * kMapMargin);
        const int noteHeight = noYearFiles_->heightForWidth(noteWidth);
        noYearFiles_->setGeometry(kMapMargin, kMapMargin, noteWidth, noteHeight);
        noteSpace_ = noteHeight + 6;
    }
    const int sourceWidth = std::max(0, width() - 2 * kMapMargin);
    const int sourceHeight = source_->heightForWidth(sourceWidth);
    source_->setGeometry(kMapMargin, height() - sourceHeight - 2, sourceWidth, sourceHeight);
    sourceSpace_ = sourceHeight + 4;
    const QRect title = Layout().TitleRow;
    const QSize button = saveButton_->sizeHint();
    const QSize box = scaleBox_->sizeHint();
    const QSize fieldBox = fieldScaleBox_->sizeHint();
    const int h = std::min(title.height(), std::max(button.height(), box.height()));
    int right = title.right() + 1;
    // The row is filled from its right end inwards, 6 pixels apart. With the row ending at 600 and
    // widths of 120, 100, 150 and 80, the open button starts at 480, the save button at 374, the
    // scale box at 218 and the unit box at 132. Without an open button the save button takes the
    // right end.
    if (openButton_) {
        const QSize open = openButton_->sizeHint();
        openButton_->setGeometry(right - open.width(), title.top(), open.width(), h);
        right = openButton_->x() - 6;
    }
    saveButton_->setGeometry(right - button.width(), title.top(), button.width(), h);
    scaleBox_->setGeometry(saveButton_->x() - 6 - box.width(), title.top(), box.width(), h);
    fieldScaleBox_->setGeometry(saveButton_->x() - 6 - fieldBox.width(), title.top(), fieldBox.width(), h);
    const QSize unitBox = unitBox_->sizeHint();
    // Both scale boxes were given the same right edge, as one of them is hidden; the unit box has
    // to stand clear of the one in use, whose width may differ.
    const int boxLeft = field_ ? fieldScaleBox_->x() : scaleBox_->x();
    unitBox_->setGeometry(boxLeft - 6 - unitBox.width(), title.top(), unitBox.width(), h);
}

QRect MapPage::CellRect(int lat, int lon) const { return cie::CellRect(Layout(), lat, lon); }

QString MapPage::ToolTipAt(QPoint pos) const {
    const MapLayout l = Layout();
    if (TitleRoom(l, false).contains(pos)) {
        QFont bold = font();
        bold.setBold(true);
        const QRect room = TitleRoom(l, false);
        const bool cut = QFontMetrics(bold).horizontalAdvance(ShownTitle()) > room.width();
        return cut ? ShownTitle() : QString();
    }
    const std::optional<CellPlace> cell = CellAt(pos);
    if (!loaded_ || !cell) return {};
    const auto [lat, lon] = *cell;
    QString text = LatText(lat) + " " + LonText(lon) + ": ";
    const std::size_t i = IndexOf(lat, lon);
    switch (classes_[i]) {
        case CellClass::Dose:
            if (field_) {
                text +=
                    QString::fromStdString(FormatDose(InUnit(values_[i], Unit()))) + " " + InUnitName(unit_, Unit());
                const auto at = static_cast<std::size_t>(GridCellIndex(lat, lon));
                // details_ is empty unless SetFieldDetails was called after the last ShowField,
                // and it may be shorter than the grid, hence the bounds check.
                if (at < details_.size() && !details_[at].isEmpty()) text += "\n" + details_[at];
                return text;
            }
            return text + QString::fromStdString(FormatDose(InUnit(doses_[i], Unit()))) + " " + UnitName(Unit());
        case CellClass::NoDose: return text + kNoDoseText;
        case CellClass::NoYearFile: return text + kNoFileText;
        case CellClass::PolarNight: return text + kPolarNightText;
    }
    return text;
}

bool MapPage::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        const std::optional<CellPlace> cell = CellAt(help->pos());
        if (text.isEmpty() || !cell) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Kept while the pointer stays in the cell, renewed in the next.
            QToolTip::showText(help->globalPos(), text, this, CellRect(cell->first, cell->second));
        }
        return true;
    }
    // Everything but tooltip requests has to go on to QWidget, whose event() calls paintEvent,
    // keyPressEvent and the mouse handlers.
    return QWidget::event(event);
}

// The cells at `cell` pixels a cell, the grid's north-west corner at (0, 0).
// With `overlap` each cell reaches a little into its east and south
// neighbours, which are painted after it: a vector picture shows no hairline
// between two cells where its viewer smooths their edges.
void MapPage::PaintCells(QPainter& p, int cell, bool overlap) const {
    const QBrush hatch = HatchBrush();
    for (int lat = kLastLat; lat >= kFirstLat; --lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const QRect r = GridCellRect(cell, lat, lon);
            const std::size_t i = IndexOf(lat, lon);
            // The last column and the southernmost row get no overhang: no later cell would cover
            // it, and it would stick out a quarter of a unit beyond the map.
            const qreal east = overlap && lon < kLastLon ? 0.25 : 0, south = overlap && lat > kFirstLat ? 0.25 : 0;
            p.fillRect(QRectF(r).adjusted(0, 0, east, south), QColor::fromRgb(colours_[i]));
            if (classes_[i] == CellClass::NoYearFile) p.fillRect(r, hatch);
            if (dotted_[i]) PaintDot(p, r);
        }
    }
}

// The coastlines and borders at `cell` pixels a cell, as paths.
void MapPage::PaintLines(QPainter& p, int cell) const { PaintLinePaths(p, CoastlinesAt(cell), BordersAt(cell)); }

// Both halos are drawn before both dark lines; otherwise the pale border halo would wash out the
// coastline wherever the two run together. The save and restore keep antialiasing away from the
// frames and ticks drawn later.
void MapPage::PaintLinePaths(QPainter& p, const QPainterPath& coast, const QPainterPath& borders) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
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
    p.restore();
}

// The image holds fills, hatching and dots, but neither lines nor outlines, so moving the mark or
// dragging a box does not call for a rebuild. It is const because painting is; the cache members
// are mutable for that reason.
void MapPage::RebuildCache(int cell) const {
    cache_ = QImage(kLons * cell, kLats * cell, QImage::Format_RGB32);
    QPainter p(&cache_);
    PaintCells(p, cell, false);
    cacheCell_ = cell;
}

void MapPage::RebuildLines(int cell, qreal pixelRatio) const {
    // At the screen's own resolution: an image at the page's pixels would be
    // scaled up, blocky, on a screen of two device pixels a pixel.
    lines_ = QImage(QSize(kLons * cell, kLats * cell) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Lets PaintLines go on working in page pixels: with a ratio of 2, a map 400 wide has an image
    // of 800 device pixels that is still drawn 400 wide. It has to be set before the painter is
    // opened.
    lines_.setDevicePixelRatio(pixelRatio);
    // A new QImage holds undefined pixels, and the lines cover few of them; uncleared, the rest
    // would hide the cells beneath.
    lines_.fill(Qt::transparent);
    QPainter p(&lines_);
    PaintLines(p, cell);
    linesCell_ = cell;
    linesRatio_ = pixelRatio;
}

// The function captures the page, not a copy of its state: it draws what the page shows when it is
// called, and the page has to be alive then.
Picture MapPage::MapPicture() const {
    return {size(), [this](QPainter& painter) { PaintPage(painter, true); }};
}

void MapPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPage(p, false);
}

void MapPage::PaintPage(QPainter& p, bool picture) const {
    const MapLayout l = Layout();
    p.fillRect(rect(), palette().window());
    if (l.View) {
        PaintViewedMap(p, l);
    } else if (picture) {
        // Cells and lines as vector shapes (an SVG file keeps them sharp at
        // any size; a PNG gets them at its own resolution).
        p.save();
        p.translate(l.Map.topLeft());
        PaintCells(p, l.Cell, true);
        PaintLines(p, l.Cell);
        p.restore();
    } else {
        const qreal ratio = devicePixelRatioF();
        if (cacheCell_ != l.Cell) RebuildCache(l.Cell);
        // The ratio is compared too, since moving the window to a screen of another density
        // changes it while the cell size stays the same.
        if (linesCell_ != l.Cell || linesRatio_ != ratio) RebuildLines(l.Cell, ratio);
        p.drawImage(l.Map.topLeft(), cache_);
        p.drawImage(l.Map.topLeft(), lines_);
    }
    p.setPen(palette().color(QPalette::WindowText));
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width, so this frame
    // lies just outside the map: for columns 10 to 19 its sides fall on 9 and 20.
    p.drawRect(l.Map.adjusted(-1, -1, 0, 0));
    if (hasFocus() && !picture) {
        // The keyboard's focus: a dotted frame just outside the map's.
        p.save();
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(l.Map.adjusted(-3, -3, 2, 2));
        p.restore();
    }
    p.save();
    // A zoomed map's outlines stop at its frame.
    if (l.View) p.setClipRect(l.Map.adjusted(-2, -2, 2, 2));
    if (marked_) Outline(p, cie::CellRect(l, markLat_, markLon_));
    // The box being dragged, else the region chosen last.
    if (const std::optional<Region> box = DraggedBox() ? DraggedBox() : region_) Outline(p, RegionRect(l, *box));
    p.restore();
    PaintAxes(p, l);
    PaintLegend(p, l);
    PaintClasses(p, l);
    PaintTitle(p, l, picture);
    if (!loaded_) {
        // Wrapped to the map's width, so that a face of wide metrics loses nothing.
        const MapNotePlace note = PlaceMapNote(p.fontMetrics(), l.Map, kNotReadHint);
        p.fillRect(note.Frame, QColor(255, 255, 255, 230));
        p.drawRect(note.Frame.adjusted(0, 0, -1, -1));
        p.drawText(note.Text, Qt::AlignCenter | Qt::TextWordWrap, kNotReadHint);
    }
}

void MapPage::PaintAxes(QPainter& p, const MapLayout& l) const {
    if (l.View) return PaintViewedAxes(p, l);
    const QFontMetrics fm = fontMetrics();
    p.setPen(palette().color(QPalette::WindowText));
    for (int lat = 35; lat <= kLastLat; lat += 5) {
        const int y = RowMiddle(l, lat);
        p.drawLine(l.Map.left() - 1 - kMapTick, y, l.Map.left() - 2, y);
        const QRect box(0, y - fm.height() / 2, l.Map.left() - kMapTick - 4, fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, LatText(lat));
    }
    for (int lon = -25; lon <= kLastLon; lon += 5) {
        const int x = ColumnMiddle(l, lon);
        // Holds for western longitudes too: in C++ -25 % 10 is -5 and -20 % 10 is 0. So -20 gets a
        // label and a full tick, -25 half a tick and no text.
        const bool labelled = lon % 10 == 0;
        p.drawLine(x, l.Map.bottom() + 1, x, l.Map.bottom() + (labelled ? kMapTick : kMapTick / 2));
        if (!labelled) continue;
        const QString text = LonText(lon);
        const int w = fm.horizontalAdvance(text);
        // The rectangle runs from x - w to x + w, twice the text's width, so the centred label
        // sits right under its tick and is not cut.
        p.drawText(QRect(x - w, l.Map.bottom() + kMapTick + 2, 2 * w, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   text);
    }
}

void MapPage::PaintLegend(QPainter& p, const MapLayout& l) const {
    const QFontMetrics fm = fontMetrics();
    p.setPen(palette().color(QPalette::WindowText));
    p.fillRect(l.LegendBar, ScaleGradient(field_ ? DivergingStops() : SequentialStops(), l.LegendBar));
    p.drawRect(l.LegendBar.adjusted(0, 0, -1, -1));

    // Ticks are chosen on the scale's own figures and converted when written: a tick of 2.5 kJ/m2
    // with one decimal reads "2.5", and in SED "25" with none. The lower bound of 0 covers ticks
    // that have no decimals to lose.
    const BarTicks ticks = field_ ? FieldTicks(ScaleTop()) : DoseTicks(ScaleTop());
    const int textLeft = l.LegendBar.right() + 1 + kMapTick + 3;
    int labelRight = textLeft;
    for (const BarTick& tick : ticks.Ticks) {
        const int y = BarRow(l, tick.Place);
        p.drawLine(l.LegendBar.right() + 1, y, l.LegendBar.right() + kMapTick, y);
        // The ticks fall on round kJ/m2; ten times that is as round in SED.
        const QString text =
            QString::number(InUnit(tick.Value, Unit()), 'f',
                            Unit() == DoseUnit::Sed ? std::max(0, ticks.Decimals - 1) : ticks.Decimals);
        // Keeps the right edge of the widest label, from which the upright title is placed below.
        labelRight = std::max(labelRight, textLeft + fm.horizontalAdvance(text));
        p.drawText(QRect(textLeft, y - fm.height() / 2, width() - textLeft, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The bar's title runs upwards beside its labels.
    p.save();
    // After the turn, x runs up the page and y to the right, with the origin level with the bar's
    // middle. Text starting at -ascent therefore begins 6 pixels right of the widest label. The
    // rectangle is twice the bar's height long, so a bar of 200 gives the title 400.
    p.translate(labelRight + 6 + fm.ascent(), l.LegendBar.center().y());
    p.rotate(-90);
    p.drawText(QRect(-l.LegendBar.height(), -fm.ascent(), 2 * l.LegendBar.height(), fm.height()), Qt::AlignCenter,
               InUnitName(field_ ? unit_ : QString(kBarTitle), Unit()));
    p.restore();
}

// The swatches of the cells off the scale, under the colour bar.
void MapPage::PaintClasses(QPainter& p, const MapLayout& l) const {
    const QFontMetrics fm = fontMetrics();
    // The pen is not set in this method: frames and text use the one PaintLegend leaves behind, so
    // PaintPage has to call that first.
    p.fillRect(l.NoDoseBox, QColor::fromRgb(kNoDoseFill));
    p.drawRect(l.NoDoseBox.adjusted(0, 0, -1, -1));
    p.drawText(QRect(l.NoDoseBox.right() + 6, l.NoDoseBox.top() - 2, width(), 2 * fm.height()),
               Qt::AlignLeft | Qt::AlignTop, field_ ? "no value" : "no dose\n(0 or negative)");
    const QRect label(l.NoFileBox.right() + 6, l.NoFileBox.top() - 4, width(), l.NoFileBox.height() + 8);
    if (field_) {
        // For a field the second swatch's place explains the dots, and without a legend text it is
        // left blank.
        if (dotLegend_.isEmpty()) return;
        p.fillRect(l.NoFileBox, QColor::fromRgb(DivergingColour(0.5)));
        PaintDot(p, l.NoFileBox);
        p.drawRect(l.NoFileBox.adjusted(0, 0, -1, -1));
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, dotLegend_);
        return;
    }
    p.fillRect(l.NoFileBox, QColor::fromRgb(kNoFileFill));
    p.fillRect(l.NoFileBox, HatchBrush());
    p.drawRect(l.NoFileBox.adjusted(0, 0, -1, -1));
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, kNoFileText);
}

QRect MapPage::TitleRoom(const MapLayout& l, bool picture) const {
    // On screen the boxes and the button sit at the row's right end; a
    // picture has none of them.
    if (picture) return l.TitleRow;
    QRect room = l.TitleRow;
    // Reads the unit box's position, which is the leftmost control, so the result is right only
    // once PlaceControls has run for the present size.
    room.setRight(std::min(room.right(), unitBox_->x() - 6));
    return room;
}

QString MapPage::ShownTitle() const { return loaded_ ? title_ : QString("Daily erythemal dose"); }

void MapPage::PaintTitle(QPainter& p, const MapLayout& l, bool picture) const {
    p.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    // The bold font has to be on the painter before its metrics are asked for, or the title would
    // be shortened to the width of the plain face.
    p.setFont(bold);
    const QRect room = TitleRoom(l, picture);
    // Cut short with an ellipsis rather than hidden under the controls; the
    // tooltip over it gives the whole.
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(ShownTitle(), Qt::ElideRight, room.width()));
    // PaintPage goes on with the same painter and measures and draws the hint with it, so the
    // plain font has to be back.
    p.setFont(font());
}

// Sorts the two corners, so a drag in any direction gives the same box: from (50, 10) to (45, 15)
// it is south 45, north 50, west 10, east 15. A drag still on, or back on, its first cell gives
// none, which the release treats as a click.
std::optional<Region> MapPage::DraggedBox() const {
    if (!pressCell_ || !dragCell_ || *pressCell_ == *dragCell_) return std::nullopt;
    return Region{std::min(pressCell_->first, dragCell_->first), std::max(pressCell_->first, dragCell_->first),
                  std::min(pressCell_->second, dragCell_->second), std::max(pressCell_->second, dragCell_->second)};
}

void MapPage::keyPressEvent(QKeyEvent* event) {
    if (view_) {
        const QPointF middle = QRectF(Layout().Map).center();
        switch (event->key()) {
            case Qt::Key_Plus:
            case Qt::Key_Equal: return ZoomAbout(middle, kZoomStep);
            case Qt::Key_Minus: return ZoomAbout(middle, 1 / kZoomStep);
            case Qt::Key_Home: return SetView(WholeGrid(GridDegreeBox()));
            default: break;
        }
    }
    int lat = markLat_, lon = markLon_;
    switch (event->key()) {
        case Qt::Key_Up: ++lat; break;
        case Qt::Key_Down: --lat; break;
        case Qt::Key_Left: --lon; break;
        case Qt::Key_Right: ++lon; break;
        // Keys without a use here go to the base class, which ignores them so that a parent widget
        // can take them.
        default: return QWidget::keyPressEvent(event);
    }
    // Only a day's map has a chosen cell; at the grid's edge the key does nothing.
    if (!marked_ || field_ || !IsGridCell(lat, lon)) return;
    markLat_ = lat;
    markLon_ = lon;
    update();
    emit cellClicked(lat, lon);
}

void MapPage::mousePressEvent(QMouseEvent* event) {
    const bool pan = view_ && (event->button() == Qt::MiddleButton ||
                               (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)));
    if (pan) {
        const MapLayout l = Layout();
        // The place is kept in degrees, not pixels, so it stays meaningful while the view moves
        // under the pointer. Layout fills View whenever view_ is set, which the test for a pan has
        // already made sure of.
        panFrom_ = ToDegrees(*l.View, InMap(l, event->position()));
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press outside the map leaves this empty, and the moves and the release that follow then go
    // to the base class.
    pressCell_ = CellAt(event->position().toPoint());
    dragCell_ = pressCell_;
}

void MapPage::mouseMoveEvent(QMouseEvent* event) {
    if (panFrom_) {
        // The place grabbed follows the pointer.
        const MapLayout l = Layout();
        // Each move is worked out from the place first grabbed, not added to the last step, so
        // rounding does not build up over a long pan.
        view_ =
            Anchored(*view_, GridDegreeBox(), l.Map.width(), l.Map.height(), *panFrom_, InMap(l, event->position()));
        update();
        return;
    }
    // With mouse tracking on, moves also arrive with no button held; the button is checked so that
    // those do not stretch a box.
    if (!pressCell_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // Outside the map the box stops at the grid's edge.
    const MapLayout l = Layout();
    const std::optional<CellPlace> cell = cie::CellAt(l, IntoMap(l, event->position().toPoint()));
    // Moves within the same cell change nothing that is drawn, so they cost no repaint.
    if (!cell || dragCell_ == cell) return;
    dragCell_ = cell;
    update();
}

void MapPage::mouseReleaseEvent(QMouseEvent* event) {
    // Tested before the click handling, so letting go after a pan does not report a cell or a
    // region.
    if (panFrom_ && (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)) {
        panFrom_.reset();
        setCursor(Qt::CrossCursor);
        return;
    }
    if (event->button() != Qt::LeftButton || !pressCell_) return QWidget::mouseReleaseEvent(event);
    const std::optional<Region> box = DraggedBox();
    // The cell and the box are copied before the drag is cleared, and the drag is cleared before
    // anything is emitted: receivers then find it finished, and the next paint uses the stored
    // region.
    const CellPlace from = *pressCell_;
    pressCell_.reset();
    dragCell_.reset();
    if (!box) {
        update();
        // Unlike an arrow key, a click does not move the mark here; it moves when a receiver calls
        // ShowDay with the new cell.
        emit cellClicked(from.first, from.second);
        return;
    }
    // Stored before regionDragged goes out, so a receiver that asks for ShownRegion already gets
    // the new box.
    SetRegion(box);
    emit regionDragged(box->South, box->North, box->West, box->East);
}

}  // namespace cie
