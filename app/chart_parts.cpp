// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_parts.h"

#include "text/number_format.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/month_names.h"
#include "engine/year_grid.h"

namespace cie {

namespace {

// low..high rounded out to a step of 1, 2 or 5 times a power of ten, about
// four steps, so that every tick is a round number (no 2.5: its ticks read
// 402.5, or 403 with the decimals cut), labelled with the decimals the step
// needs.
void SetNiceRange(QValueAxis* axis, double low, double high) {
    if (!(high > low)) high = low + 1;
    const double rough = (high - low) / 4;
    const double power = std::floor(std::log10(rough));
    const double base = std::pow(10.0, power);
    double step = 10 * base;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * base >= rough * (1 - 1e-9)) {
            step = m * base;
            break;
        }
    const double first = std::floor(low / step + 1e-9) * step;
    const double last = std::ceil(high / step - 1e-9) * step;
    axis->setRange(first, last);
    axis->setTickCount(static_cast<int>(std::lround((last - first) / step)) + 1);
    const int decimals = std::clamp(-static_cast<int>(std::floor(std::log10(step) + 1e-9)), 0, 3);
    axis->setLabelFormat(QString("%.%1f").arg(decimals));
}

// Small fixed sizes: four charts share one tab page.
QFont ChartFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

bool IsValidDose(double v) { return std::isfinite(v) && v > 0; }

QChart* NewChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setTitleFont(ChartFont(10, true));
    chart->legend()->setFont(ChartFont(10));
    chart->legend()->hide();
    return chart;
}

void StyleAxis(QAbstractAxis* axis) {
    axis->setLabelsFont(ChartFont(10));
    axis->setTitleFont(ChartFont(9, true));
}

QCategoryAxis* NewMonthAxis() {
    auto* axis = new QCategoryAxis;
    // Each name on its month's centre (a label "on value" stands at its
    // category's end, which is placed there): centred labels come out half
    // a month off on charts with an axis title.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(-0.5);
    for (int m = 1; m <= kMonths; ++m) axis->append(kMonthShortNames[static_cast<std::size_t>(m - 1)], m - 1);
    axis->setRange(-0.5, kMonths - 0.5);
    axis->setGridLineVisible(false);
    StyleAxis(axis);
    return axis;
}

void FitFromZero(QValueAxis* axis, double top) { SetNiceRange(axis, 0, top > 0 ? top * 1.02 : 1.0); }

void FitToData(QValueAxis* axis, double low, double high) {
    const double margin = std::max((high - low) * 0.03, 0.01 * std::max(std::abs(high), 0.1));
    SetNiceRange(axis, std::max(0.0, low - margin), high + margin);
}

QLineSeries* NewLine(const QList<QPointF>& points, const QColor& colour, qreal width) {
    auto* line = new QLineSeries;
    line->replace(points);
    QPen pen(colour);
    pen.setWidthF(width);
    line->setPen(pen);
    return line;
}

void HideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

void Attach(QChart* chart, QAbstractSeries* series) {
    chart->addSeries(series);
    for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
}

QString CellText(double lat, double lon) {
    return QString::fromStdString(DegreesText(lat)) + " N " + QString::fromStdString(DegreesText(lon)) + " E";
}

void Runs::Add(bool valid, QPointF p) {
    if (!valid) {
        InRun = false;
        return;
    }
    if (!InRun) Runs.append(QList<QPointF>());
    InRun = true;
    Runs.back().append(p);
}

}  // namespace cie
