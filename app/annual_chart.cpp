// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/annual_chart.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/chart_parts.h"
#include "engine/trend.h"

namespace cie {

namespace {

const QColor kTrendLine(20, 20, 20);
constexpr double kYearsPerDecade = 10.0;

// "+1.23" with the sign always written, as a slope is read.
QString Signed(double v, int decimals) { return (v >= 0 ? "+" : "") + QString::number(v, 'f', decimals); }

// The least-squares line from the first to the last year, named by its slope.
void AddTrend(QChart* chart, const std::vector<double>& years, const std::vector<double>& values) {
    const TrendFigures trend = FitTrend(years, values);
    if (!trend.Slope || !trend.MeanYear || !trend.Mean) return;
    const auto at = [&](double year) {
        return QPointF(year, *trend.Mean + *trend.Slope / kYearsPerDecade * (year - *trend.MeanYear));
    };
    QLineSeries* line = NewLine({at(years.front()), at(years.back())}, kTrendLine, 1.5);
    line->setName("trend " + Signed(*trend.Slope, 2) + " kJ/m2 per decade");
    Attach(chart, line);
}

}  // namespace

bool FillAnnualChart(QChart* chart, QValueAxis* sumsAxis, QValueAxis* yearAxis, int firstYear, int lastYear, int lat,
                     int lon, const AnnualSumsByYear& sums) {
    chart->removeAllSeries();
    chart->setTitle("Annual sums " + QString::number(firstYear) + "-" + QString::number(lastYear) + " at " +
                    CellText(lat, lon));
    std::vector<double> years, values;
    for (auto it = sums.lower_bound(firstYear); it != sums.end() && it->first <= lastYear; ++it) {
        if (!std::isfinite(it->second)) continue;
        years.push_back(it->first);
        values.push_back(it->second);
    }
    if (years.empty()) return false;
    auto* points = new QScatterSeries;
    points->setName("annual sum");
    points->setMarkerSize(6);
    points->setColor(kBarColour);
    points->setBorderColor(kBarInk);
    for (std::size_t i = 0; i < years.size(); ++i) points->append(years[i], values[i]);
    auto* joined = NewLine(points->points(), kBarInk, 1.0);
    Attach(chart, joined);
    HideFromLegend(chart, joined);
    Attach(chart, points);
    // The axis names the points; the legend holds the trend's slope.
    HideFromLegend(chart, points);
    AddTrend(chart, years, values);
    FitToData(sumsAxis, *std::min_element(values.begin(), values.end()),
              *std::max_element(values.begin(), values.end()));
    yearAxis->setRange(firstYear - 0.5, lastYear + 0.5);
    yearAxis->setTickType(QValueAxis::TicksDynamic);
    yearAxis->setTickAnchor(1960);
    yearAxis->setTickInterval(lastYear - firstYear > 20 ? 10 : lastYear - firstYear > 8 ? 5 : 1);
    return true;
}

}  // namespace cie
