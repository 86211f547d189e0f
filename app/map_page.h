// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page "Map": the dose of one day over the whole grid as a colour map
// with coastlines and national borders, latitude and longitude ticks, a
// colour bar in kJ/m2 and the chosen cell outlined. Hovering a cell shows
// its place and dose; a click on a cell reports that cell, a drag from one
// cell to another the box of cells between them (a region). The same map
// also shows one figure per cell on a scale centred on 0 (a trend map).
// The widget paints and takes input; the colours and classes are
// app/map_scale.h's, the places of cells and boxes app/map_geometry.h's.
// The map window holds a second one, zoomable, that shows what the page
// shows (ShowSameAs).
#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/dose_unit.h"
#include "app/map_geometry.h"
#include "app/map_scale.h"
#include "app/map_view.h"
#include "app/picture_export.h"
#include "engine/polar_night.h"
#include "engine/region.h"
#include "engine/year_grid.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace cie {

struct CfSourceDescription;

class MapPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetMap"; the combo box is "MapScale" ("FieldScale"
    // while a field is on show), the save button "MapSavePicture", the
    // button that opens the map window "OpenMapWindow". Starts with nothing
    // loaded: a hint over the coastlines.
    explicit MapPage(QWidget* parent = nullptr);

    // Takes a copy of day (month, day) of `grid`, which holds `year`, and
    // marks (lat, lon). Without the year's file every cell is NoYearFile;
    // otherwise a cell is Dose when its dose is > 0 and finite, else NoDose
    // (a month or day outside 1..12 / 1..31 has no dose anywhere). A cell
    // outside the grid marks nothing.
    // `night` marks the cells without a dose that are polar night that day
    // (shown as a dose of 0, not as missing data); nullptr: none known.
    void ShowDay(const YearGridArray& grid, int year, int month, int day, int lat, int lon, bool yearFileFound = true,
                 const PolarNightDays* night = nullptr);

    // One figure per cell, by GridCellIndex, on a diverging scale symmetric
    // about 0 (blue below, red above), fitted to the largest magnitude or
    // fixed by the field's kind as the combo box "FieldScale" says; a cell
    // without a value is drawn as no dose, a `dotted` cell (by
    // GridCellIndex) carries a dot, explained in the legend by `dotLegend`.
    // The next ShowDay goes back to doses.
    void ShowField(std::span<const std::optional<double>> values, const std::vector<bool>& dotted, const QString& title,
                   const QString& unit, const QString& dotLegend);
    bool ShowsField() const { return field_; }
    // Lines the tooltip adds under a field's cell, by GridCellIndex (none
    // for an empty text); the next ShowField or ShowDay clears them.
    void SetFieldDetails(std::vector<QString> details);
    // Whether a day or a field is on show (false: the hint "Nothing read
    // yet" is), and the title over it.
    bool Loaded() const { return loaded_; }
    const QString& Title() const { return title_; }
    // What the fields are, for their fixed scale: a trend until set. Applies
    // to the field on show and the next ones.
    void SetFieldKind(FieldKind kind);
    FieldKind ShownFieldKind() const { return fieldKind_; }
    void SetFieldScale(FieldScale scale);
    FieldScale FieldScaleChoice() const { return fieldScale_; }
    // Outlines a region, or none.
    void SetRegion(std::optional<Region> region);
    std::optional<Region> ShownRegion() const { return region_; }

    // Shows the note "No year files in DIR" across the top of the page
    // (label "NoYearFiles"); the title row and the map move down under it.
    void ShowNoYearFiles(const QString& dataDir);
    // Takes the note away: the source now holds years.
    void HideNoYearFiles();
    // The line naming the data set at the page's foot ("ChartsSource",
    // "MapSource"), a banner over a synthetic data set.
    void ShowDataSource(bool synthetic, const CfSourceDescription* netcdf = nullptr);

    // Shows what `page` shows, its scale, unit, region, notes and tooltips
    // included, without telling anyone (no shownChanged).
    void ShowSameAs(const MapPage& page);
    // Takes the scale, field scale and unit chosen on `other`; shownChanged
    // only when one of them changed.
    void TakeChoicesOf(const MapPage& other);

    // A zoomable map (the map window's): the whole grid at the aspect of
    // cos(latitude) at the centre; the wheel zooms about the pointer, a drag
    // with Ctrl or the middle button pans, + and - zoom about the middle,
    // Home shows the whole grid again. No button "OpenMapWindow".
    void SetZoomable();
    bool Zoomable() const { return view_.has_value(); }
    std::optional<MapView> View() const { return view_; }
    void SetView(const MapView& view);
    // Degrees to pixels of the map at the present size; nothing on a map
    // of whole cells.
    std::optional<MapProjection> Projection() const { return Layout().View; }
    // Where the map is drawn, in widget pixels: the grid's cells, or the
    // box a zoomable map is drawn in.
    QRect MapBox() const { return Layout().Map; }

    void SetScale(MapScale scale);
    MapScale Scale() const { return scale_; }
    // The colour scale now in use runs from 0 to this, kJ/m2 (a field's
    // from minus this to this, in its unit).
    double ScaleTop() const;
    // The unit of the tooltips and the colour bar's labels (box "MapUnit").
    DoseUnit Unit() const;
    void SetUnit(DoseUnit unit);

    CellClass ClassOf(int lat, int lon) const;
    // The fill of a cell, before lines and marks are drawn over it.
    QRgb ColourOf(int lat, int lon) const;
    // Where a cell is drawn at the widget's present size, in widget pixels;
    // an empty rectangle for a cell outside the grid.
    QRect CellRect(int lat, int lon) const;
    // The tooltip over `pos`: the cell's latitude, longitude and dose or
    // class; empty outside the map or before a day is shown.
    QString ToolTipAt(QPoint pos) const;
    // The page as a picture, without its controls.
    Picture MapPicture() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A left click inside the cell at (lat, lon), or an arrow key that
    // moved the marked cell there.
    void cellClicked(int lat, int lon);
    // The button "Save picture..." was pressed.
    void savePictureRequested();
    // A left-button drag that ended on another cell than it began: the box
    // of cells between the two, edges included (now outlined).
    void regionDragged(int south, int north, int west, int east);
    // The button "Open map window" was pressed.
    void openWindowRequested();
    // What the map shows changed: its day or field, title, scale, unit,
    // region or notes.
    void shownChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The note, the combo box and the button at the page's present size.
    void PlaceControls();

private:
    using CellPlace = std::pair<int, int>;  // lat, lon
    // At the page's present size and font.
    MapLayout Layout() const;
    // The colours after a change of what is shown or its scale; `tell`:
    // emits shownChanged.
    void Recolour(bool tell = true);
    void ZoomAbout(QPointF pos, double factor);
    // The whole page; a picture draws its cells and lines as vector shapes
    // and leaves out the focus frame.
    void PaintPage(QPainter& painter, bool picture) const;
    void PaintCells(QPainter& painter, int cell, bool overlap) const;
    // The cells and lines of a zoomable map, within its box.
    void PaintViewedMap(QPainter& painter, const MapLayout& layout) const;
    void PaintCell(QPainter& painter, const QRect& r, std::size_t i, const QBrush& hatch) const;
    void PaintLines(QPainter& painter, int cell) const;
    static void PaintLinePaths(QPainter& painter, const QPainterPath& coast, const QPainterPath& borders);
    void RebuildCache(int cell) const;
    void RebuildLines(int cell, qreal pixelRatio) const;
    void PaintAxes(QPainter& painter, const MapLayout& layout) const;
    void PaintViewedAxes(QPainter& painter, const MapLayout& layout) const;
    void PaintLegend(QPainter& painter, const MapLayout& layout) const;
    void PaintClasses(QPainter& painter, const MapLayout& layout) const;
    void PaintTitle(QPainter& painter, const MapLayout& layout, bool picture) const;
    // The title row's room left of the controls (all of it in a picture).
    QRect TitleRoom(const MapLayout& layout, bool picture) const;
    QString ShownTitle() const;
    std::optional<CellPlace> CellAt(QPoint pos) const { return cie::CellAt(Layout(), pos); }
    // The box between the press and the pointer while a drag is under way.
    std::optional<Region> DraggedBox() const;

    // Per cell, row-major from the north-west corner.
    static constexpr auto kCellCount = static_cast<std::size_t>(kCells);
    std::array<float, kCellCount> doses_{};
    std::array<CellClass, kCellCount> classes_{};
    std::array<MapColour, kCellCount> colours_{};
    std::array<double, kCellCount> values_{};  // of a field; NaN for none
    std::array<bool, kCellCount> dotted_{};
    // The cells drawn at the cell size in use; rebuilt after a change of day,
    // scale or size, so a plain repaint only copies it.
    mutable QImage cache_;
    mutable int cacheCell_ = 0;
    // The coastlines and borders at the cell size in use and the screen's
    // resolution, on a transparent ground: they never change with the day,
    // only with the size.
    mutable QImage lines_;
    mutable int linesCell_ = 0;
    mutable qreal linesRatio_ = 0;  // device pixels a page pixel, of lines_

    QComboBox* scaleBox_ = nullptr;
    QComboBox* fieldScaleBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QLabel* noYearFiles_ = nullptr;
    QLabel* source_ = nullptr;
    QComboBox* unitBox_ = nullptr;  // "MapUnit": the labels' unit; the colours stay by kJ/m2
    int sourceSpace_ = 0;           // pixels the data set's line takes at the foot
    int noteSpace_ = 0;             // pixels above the title row the note takes; 0 while it is hidden
    MapScale scale_ = MapScale::DataSet;
    bool loaded_ = false;
    double dayTop_ = 0;   // largest valid dose of the day shown
    double yearTop_ = 0;  // and of its year
    bool marked_ = false;
    int markLat_ = 0;
    int markLon_ = 0;
    QString title_;
    bool field_ = false;       // a field is on show, not doses
    double fieldLargest_ = 0;  // largest magnitude of the field's values
    FieldKind fieldKind_ = FieldKind::Trend;
    FieldScale fieldScale_ = FieldScale::Fitted;
    QString unit_, dotLegend_;
    std::vector<QString> details_;  // by GridCellIndex
    std::optional<Region> region_;
    std::optional<CellPlace> pressCell_;  // where a left-button press began
    std::optional<CellPlace> dragCell_;   // the cell under the pointer since
    std::optional<MapView> view_;         // of a zoomable map
    std::optional<GeoPoint> panFrom_;     // the place grabbed while a pan is under way
};

}  // namespace cie
