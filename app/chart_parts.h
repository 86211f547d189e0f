// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the four charts of the page "Charts" are built from: a chart in the
// page's small fonts, the shared month axis, value axes fitted to round
// numbers, lines, series attached to every axis of their chart, and runs of
// neighbouring valid points (a gap starts a new run).
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QAbstractAxis;
class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QValueAxis;

namespace cie {

// The bars of the monthly sums and the points of the annual sums.
inline const QColor kBarColour(128, 170, 214);
inline const QColor kBarInk(40, 90, 150);

// A dose or figure the charts draw: > 0 and finite.
bool IsValidDose(double v);

// A chart without animation, legend hidden, title and legend in the page's
// fonts, almost no margins: four charts share one tab page.
QChart* NewChart();
// Labels and title of `axis` in the page's fonts.
void StyleAxis(QAbstractAxis* axis);
// -0.5..11.5 with a month per unit, each month's short name on its middle.
QCategoryAxis* NewMonthAxis();

// 0..top rounded out: bars and sums start from 0 (0..1 without data).
void FitFromZero(QValueAxis* axis, double top);
// low..high with a small margin, rounded out, never below 0: the data fill
// the chart.
void FitToData(QValueAxis* axis, double low, double high);

QLineSeries* NewLine(const QList<QPointF>& points, const QColor& colour, qreal width);
void HideFromLegend(QChart* chart, QAbstractSeries* series);
// Adds `series` to `chart` and attaches it to every axis the chart has.
void Attach(QChart* chart, QAbstractSeries* series);

// "50 N 0 E": the cell in a chart's title.
QString CellText(double lat, double lon);

// Runs of neighbouring valid points: a gap starts a new run.
struct Runs {
    QList<QList<QPointF>> Runs;
    bool InRun = false;
    void Add(bool valid, QPointF p);
};

}  // namespace cie
