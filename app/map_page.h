#pragma once
// The page "Map": the dose of one day over the whole grid as a colour map,
// with latitude and longitude ticks, a legend in kJ/m2 and the chosen cell
// outlined. A click on a cell reports that cell; a drag from one cell to
// another reports the box of cells between them (a region). The same map
// also shows one figure per cell on a scale centred on 0 (a trend map).
#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/region.h"
#include "engine/year_grid.h"

namespace cie {

class MapPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetMap". Starts with every cell as no data.
    explicit MapPage(QWidget* parent = nullptr);

    // Takes a copy of day (month, day) of `grid`, which holds `year`, and
    // marks (lat, lon). The colour scale runs from 0 to a round number at or
    // above the day's largest dose. Doses <= 0 (or not finite) are no data,
    // drawn grey and hatched; a month or day outside 1..12 / 1..31 shows the
    // whole grid as no data; a cell outside the grid marks nothing.
    void ShowDay(const YearGridArray& grid, int year, int month, int day, int lat, int lon);

    // One figure per cell, by GridCellIndex, on a diverging scale symmetric
    // about 0 (blue below, red above); a cell without a value is no data and
    // a `dotted` cell (by GridCellIndex) carries a dot, explained in the
    // legend by `dotLegend`. The next ShowDay goes back to doses.
    void ShowField(std::span<const std::optional<double>> values, const std::vector<bool>& dotted, const QString& title,
                   const QString& unit, const QString& dotLegend);
    bool ShowsField() const { return diverging_; }
    // Outlines a region, or none.
    void SetRegion(std::optional<Region> region);
    std::optional<Region> ShownRegion() const { return region_; }

    // Where a cell is drawn at the widget's present size, in widget pixels;
    // an empty rectangle for a cell outside the grid.
    QRect CellRect(int lat, int lon) const;
    // Top of the colour scale now in use, kJ/m2.
    double ScaleTop() const { return scaleTop_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A left click inside the cell at (lat, lon).
    void cellClicked(int lat, int lon);
    // A left-button drag that ended on another cell than it began: the box
    // of cells between the two, edges included (now outlined).
    void regionDragged(int south, int north, int west, int east);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Layout {
        int cell = 1;      // side of one cell, pixels
        QRect map;         // the grid, kLons x kLats cells
        QRect titleRow;
        QRect legendBar;   // the colour scale, top = ScaleTop()
        QRect noDataBox;   // the "no data" swatch
        QRect dotBox;      // the swatch of a dotted cell, on a field
    };
    using CellPlace = std::pair<int, int>;  // lat, lon
    std::optional<CellPlace> CellAt(const Layout& layout, QPoint pos) const;
    QRect BoxRect(const Region& box) const;
    Layout ComputeLayout() const;
    void RebuildCache(int cell) const;
    void PaintAxes(QPainter& painter, const Layout& layout) const;
    void PaintLegend(QPainter& painter, const Layout& layout) const;
    void PaintTitle(QPainter& painter, const Layout& layout) const;

    // Per cell, row-major from the north-west corner: its colour, and
    // whether it has no valid dose (then it is also hatched).
    std::array<QRgb, static_cast<std::size_t>(kCells)> colours_{};
    std::array<bool, static_cast<std::size_t>(kCells)> noData_{};
    std::array<bool, static_cast<std::size_t>(kCells)> dotted_{};
    // The cells drawn at the cell size in use; rebuilt after a change of day
    // or of size, so a plain repaint only copies it.
    mutable QImage cache_;
    mutable int cacheCell_ = 0;

    double scaleTop_ = 1.0;
    bool diverging_ = false;  // a field: the scale runs -scaleTop_..scaleTop_
    QString unit_ = "kJ/m2";
    QString dotLegend_;
    std::optional<Region> region_;
    std::optional<CellPlace> pressCell_;  // where a left-button press began
    std::optional<CellPlace> dragCell_;   // the cell under the pointer since
    bool marked_ = false;
    int markLat_ = 0;
    int markLon_ = 0;
    QString dateText_;
    QString cellText_;
};

}  // namespace cie
