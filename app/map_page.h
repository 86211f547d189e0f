#pragma once
// The page "Map": the dose of one day over the whole grid as a colour map,
// with latitude and longitude ticks, a legend in kJ/m2 and the chosen cell
// outlined. A click on a cell reports that cell.
#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Layout {
        int cell = 1;      // side of one cell, pixels
        QRect map;         // the grid, kLons x kLats cells
        QRect titleRow;
        QRect legendBar;   // the colour scale, top = ScaleTop()
        QRect noDataBox;   // the "no data" swatch
    };
    Layout ComputeLayout() const;
    void RebuildCache(int cell) const;
    void PaintAxes(QPainter& painter, const Layout& layout) const;
    void PaintLegend(QPainter& painter, const Layout& layout) const;
    void PaintTitle(QPainter& painter, const Layout& layout) const;

    // Per cell, row-major from the north-west corner: its colour, and
    // whether it has no valid dose (then it is also hatched).
    std::array<QRgb, static_cast<std::size_t>(kCells)> colours_{};
    std::array<bool, static_cast<std::size_t>(kCells)> noData_{};
    // The cells drawn at the cell size in use; rebuilt after a change of day
    // or of size, so a plain repaint only copies it.
    mutable QImage cache_;
    mutable int cacheCell_ = 0;

    double scaleTop_ = 1.0;
    bool marked_ = false;
    int markLat_ = 0;
    int markLon_ = 0;
    QString dateText_;
    QString cellText_;
};

}  // namespace cie
