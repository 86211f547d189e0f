// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map of a data set on a grid of its own, of any extent and spacing:
// one day's dose at every cell as a colour map in equal degrees of latitude
// and longitude (north up), the coastlines and borders within the grid's
// extent, latitude and longitude ticks, a colour bar fitted to the day's
// largest dose (a data set of the tropics runs far above Europe's scale)
// and the chosen cell outlined. Hovering shows a cell's centre and dose; a
// click chooses the cell. The year files' map is app/map_page.h.
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "app/map_geometry.h"
#include "app/map_view.h"
#include "app/picture_export.h"
#include "engine/grid_places.h"
#include "engine/region.h"

class QLabel;
class QPushButton;

namespace cie {

class GridMapPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetGridMap", the save button "GridMapSavePicture",
    // the line naming the data set at its foot "GridMapSource".
    explicit GridMapPage(QWidget* parent = nullptr);

    // Takes the day's doses of `grid` ([lon][lat] of its ascending
    // latitudes and longitudes, kJ/m2, missing 0; empty: the data set has
    // no such day) and marks cell (row, column).
    void ShowDay(const CfGrid& grid, std::vector<float> doses, int year, int month, int day, std::size_t row,
                 std::size_t column);
    // One figure per cell ([lon][lat] as the doses; none: no value) on a
    // diverging scale fitted to the largest magnitude (blue below 0, red
    // above), `dotted` cells carrying a dot that `dotLegend` explains,
    // `details` (may be empty) added to a cell's tooltip. The next ShowDay
    // goes back to doses.
    void ShowField(const CfGrid& grid, const std::vector<std::optional<double>>& values,
                   const std::vector<bool>& dotted, const QString& title, const QString& unit, const QString& dotLegend,
                   std::vector<QString> details);
    bool ShowsField() const { return field_; }
    // Marks another cell of the day last shown, its doses shown again if a
    // field is on show: a new cell of the same day needs no read.
    void MarkCell(std::size_t row, std::size_t column);
    bool Loaded() const { return !lats_.empty(); }
    // The line naming the data set (app/data_source.h).
    void ShowDataSource(const CfSourceDescription* netcdf);
    const QString& Title() const { return title_; }
    // The colour bar's top, kJ/m2 (a field's -top..top, in its unit).
    double ScaleTop() const { return top_; }

    // The grid's extent in degrees (its cells' outer edges), the box the
    // map draws and asks the coastlines of.
    DegreeBox Extent() const { return extent_; }
    // Where the map is drawn, in widget pixels.
    QRect MapBox() const;
    // The cell under `pos` (row, column); nothing outside the map.
    std::optional<std::pair<std::size_t, std::size_t>> CellAt(QPoint pos) const;
    // The fill of a cell, 0xAARRGGBB.
    QRgb ColourOf(std::size_t row, std::size_t column) const;
    QString ToolTipAt(QPoint pos) const;
    Picture MapPicture() const;

    QSize sizeHint() const override { return {640, 460}; }

    // Outlines a region (a box of whole degrees, as --region takes), or none.
    void SetRegion(std::optional<Region> region);
    std::optional<Region> ShownRegion() const { return region_; }
    // The box of whole degrees a drag from `from` to `to` chooses: the
    // nearest whole degrees to the two places; nothing outside the map.
    std::optional<Region> DraggedRegion(QPoint from, QPoint to) const;

signals:
    void cellClicked(std::size_t row, std::size_t column);
    // A left-button drag that ended on another cell than it began: the box
    // of whole degrees between the two places (now outlined).
    void regionDragged(int south, int north, int west, int east);
    void savePictureRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        QRect Title, Map, Bar, NoDose;
    };
    Layout LayOut() const;
    void PaintPage(QPainter& painter) const;
    void PaintAxes(QPainter& painter, const QRect& map) const;
    void PaintBar(QPainter& painter, const QRect& bar) const;
    QPointF PixelOf(const QRect& map, double lon, double lat) const;
    // Degrees (lon, lat) at a pixel of the map.
    QPointF DegreesAt(const QRect& map, QPoint pos) const;
    void TakeGrid(const CfGrid& grid);
    void Recolour();

    std::vector<double> lats_, lons_;
    std::vector<float> doses_;
    bool field_ = false;
    std::vector<double> values_;  // a field's figures, NaN for none
    std::vector<bool> dotted_;
    std::vector<QString> details_;
    QString unit_, dotLegend_;
    DegreeBox extent_;
    QImage cells_;  // one pixel a cell, north up
    double top_ = 1;
    QString title_;
    QString dayTitle_;  // the title of the day last shown
    std::size_t markRow_ = 0, markColumn_ = 0;
    MapLineSet lines_;  // coastlines and borders within the extent, degrees
    std::optional<Region> region_;
    std::optional<QPoint> pressed_, dragTo_;  // a drag under way
    QPushButton* saveButton_ = nullptr;
    QLabel* source_ = nullptr;
};

}  // namespace cie
