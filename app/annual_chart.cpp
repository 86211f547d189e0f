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
#include "app/trend_text.h"
#include "engine/trend.h"

namespace cie {

namespace {

const QColor kTrendLine(20, 20, 20);
constexpr double kYearsPerDecade = 10.0;
constexpr qreal kMarkerSize = 6;  // pixels

// The figures of a fit in kJ/m2, in `unit`: the slopes and the mean scale,
// the Mann-Kendall score and p do not.
TrendFigures TrendInUnit(TrendFigures trend, DoseUnit unit) {
    for (std::optional<double>* v : {&trend.Mean, &trend.Slope, &trend.SlopeLow, &trend.SlopeHigh, &trend.TheilSen,
                                     &trend.TheilSenLow, &trend.TheilSenHigh})
        if (*v) **v = InUnit(**v, unit);
    return trend;
}

// The least-squares line from the first to the last year, named by its slope.
// Fitted to the sums in kJ/m2, then scaled, so that p is the same in either
// unit (sums scaled first could round into ties).
void AddTrend(QChart* chart, const std::vector<double>& years, const std::vector<double>& kilojoules, DoseUnit unit) {
    const TrendFigures trend = TrendInUnit(FitTrend(years, kilojoules), unit);
    if (!trend.Slope || !trend.MeanYear || !trend.Mean) return;
    const auto at = [&](double year) {
        return QPointF(year, *trend.Mean + *trend.Slope / kYearsPerDecade * (year - *trend.MeanYear));
    };
    QLineSeries* line = NewLine({at(years.front()), at(years.back())}, kTrendLine, 1.5);
    line->setName(TrendLegendText(trend, UnitName(unit)));
    Attach(chart, line);
}

QString AnnualTitle(int first, int last, double lat, double lon) {
    if (first == last) return "Annual sum " + QString::number(first) + " at " + CellText(lat, lon);
    return "Annual sums " + QString::number(first) + "-" + QString::number(last) + " at " + CellText(lat, lon);
}

// A second title line for the years between the first and the last that
// have no sum (no file, no valid dose, or not read at this cell): up to
// three by name, else how many.
QString GapNote(const std::vector<double>& years) {
    std::vector<int> missing;
    for (std::size_t i = 1; i < years.size(); ++i)
        for (int y = static_cast<int>(years[i - 1]) + 1; y < static_cast<int>(years[i]); ++y) missing.push_back(y);
    if (missing.empty()) return {};
    QString note = "<br>gap in the line: no sum in ";
    if (missing.size() > 3) return note + QString::number(missing.size()) + " years";
    for (std::size_t i = 0; i < missing.size(); ++i) note += (i ? ", " : "") + QString::number(missing[i]);
    return note;
}

}  // namespace

bool FillAnnualChart(QChart* chart, QValueAxis* sumsAxis, QValueAxis* yearAxis, int firstYear, int lastYear, double lat,
                     double lon, const AnnualSumsByYear& sums, DoseUnit unit) {
    chart->removeAllSeries();
    std::vector<double> years, kilojoules, values;  // values: in `unit`
    for (auto it = sums.lower_bound(firstYear); it != sums.end() && it->first <= lastYear; ++it) {
        if (!std::isfinite(it->second)) continue;
        years.push_back(it->first);
        kilojoules.push_back(it->second);
        values.push_back(InUnit(it->second, unit));
    }
    if (years.empty()) {
        chart->setTitle("Annual sums " + QString::number(firstYear) + "-" + QString::number(lastYear) + " at " +
                        CellText(lat, lon));
        return false;
    }
    // The title names the years drawn, not the span asked for: after a read
    // at another cell only the years read there have a sum.
    const int first = static_cast<int>(years.front()), last = static_cast<int>(years.back());
    chart->setTitle(AnnualTitle(first, last, lat, lon) + GapNote(years));
    auto* points = new QScatterSeries;
    points->setName("annual sum");
    points->setMarkerSize(kMarkerSize);
    points->setColor(kBarColour);
    points->setBorderColor(kBarInk);
    for (std::size_t i = 0; i < years.size(); ++i) points->append(years[i], values[i]);
    // A year without a sum breaks the line: nothing is drawn across it.
    Runs runs;
    for (std::size_t i = 0; i < years.size(); ++i) {
        if (i > 0 && years[i] != years[i - 1] + 1) runs.Add(false, {});
        runs.Add(true, {years[i], values[i]});
    }
    for (const QList<QPointF>& run : runs.Runs) {
        auto* joined = NewLine(run, kBarInk, 1.0);
        Attach(chart, joined);
        HideFromLegend(chart, joined);
    }
    Attach(chart, points);
    // The axis names the points; the legend holds the trend's slope.
    HideFromLegend(chart, points);
    AddTrend(chart, years, kilojoules, unit);
    FitToData(sumsAxis, *std::min_element(values.begin(), values.end()),
              *std::max_element(values.begin(), values.end()));
    // Room beside the first and the last year for a whole marker.
    const double pad = std::max(0.5, 0.05 * (last - first));
    yearAxis->setRange(first - pad, last + pad);
    yearAxis->setTickType(QValueAxis::TicksDynamic);
    yearAxis->setTickAnchor(1960);
    yearAxis->setTickInterval(last - first > 20 ? 10 : last - first > 8 ? 5 : 1);
    return true;
}

}  // namespace cie
