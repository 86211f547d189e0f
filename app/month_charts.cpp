// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/month_charts.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/chart_parts.h"

namespace cie {

namespace {

const QColor kRangeLine(214, 100, 0);
const QColor kRangeFill(245, 160, 60, 90);
const QColor kAverageLine(150, 50, 0);

// The figures of one month that the charts draw, in the unit drawn; nothing
// when the month has no valid dose. MonthMax is the marker: any valid dose
// lifts it above 0.
struct ChartedMonth {
    bool Valid = false;
    double Sum = 0;      // average monthly sum
    double Average = 0;  // average daily dose
    double Low = 0;      // smallest daily dose
    double High = 0;     // largest daily dose
};

ChartedMonth FiguresOf(const StatisticsRecord& s, int month, DoseUnit unit) {
    const double high = s.MonthMax[month];
    if (!IsValidDose(high)) return {};
    ChartedMonth f;
    f.Valid = true;
    f.High = high;
    const double low = s.MonthMin[month];
    // MonthMin stays 9999 only when every dose of the month was above it.
    f.Low = std::isfinite(low) && low > 0 && low <= high ? low : high;
    const double sum = s.MonthSum[month];
    f.Sum = std::isfinite(sum) && sum > 0 ? sum : 0;
    const double average = s.MonthAvg[month];
    f.Average = std::isfinite(average) ? std::clamp(average, f.Low, f.High) : f.Low;
    // Checked and clamped in kJ/m2 first, then scaled alike: the unit
    // changes no figure's validity or order.
    for (double* v : {&f.Sum, &f.Average, &f.Low, &f.High}) *v = InUnit(*v, unit);
    return f;
}

void AddBands(QChart* range, const Runs& lows, const Runs& highs) {
    for (qsizetype run = 0; run < highs.Runs.size(); ++run) {
        auto* band = new QAreaSeries;
        // The band does not own its edges; as its children they go with it.
        auto* upper = new QLineSeries(band);
        upper->replace(highs.Runs[run]);
        auto* lower = new QLineSeries(band);
        lower->replace(lows.Runs[run]);
        band->setUpperSeries(upper);
        band->setLowerSeries(lower);
        band->setName(QString::fromUtf8("min\u2013max daily dose"));
        band->setBrush(kRangeFill);
        band->setPen(QPen(kRangeLine, 1.0));
        // A lone month has no area to fill; its points still show.
        band->setPointsVisible(highs.Runs[run].size() == 1);
        Attach(range, band);
    }
}

}  // namespace

bool FillMonthCharts(QChart* sums, QValueAxis* sumsAxis, QChart* range, QValueAxis* rangeAxis,
                     const StatisticsRecord& s, const QString& title, DoseUnit unit) {
    sums->removeAllSeries();
    range->removeAllSeries();
    sums->setTitle(title.simplified());
    range->setTitle(QString::fromUtf8("Average daily dose (line) and its min\u2013max range (band)"));

    auto* bars = new QBarSet("average monthly sum");
    bars->setColor(kBarColour);
    bars->setBorderColor(kBarInk);
    double sumTop = 0;
    double rangeTop = 0;
    Runs lows, highs, averages;
    bool any = false;
    for (int m = 1; m <= kMonths; ++m) {
        const ChartedMonth f = FiguresOf(s, m, unit);
        bars->append(f.Sum);
        const double x = m - 1;  // a month per unit, from 0
        lows.Add(f.Valid, QPointF(x, f.Low));
        highs.Add(f.Valid, QPointF(x, f.High));
        averages.Add(f.Valid, QPointF(x, f.Average));
        if (!f.Valid) continue;
        any = true;
        sumTop = std::max(sumTop, f.Sum);
        rangeTop = std::max(rangeTop, f.High);
    }
    auto* barSeries = new QBarSeries;
    barSeries->setName("average monthly sum");
    barSeries->setBarWidth(0.6);
    barSeries->append(bars);
    Attach(sums, barSeries);

    AddBands(range, lows, highs);
    for (qsizetype run = 0; run < averages.Runs.size(); ++run) {
        QLineSeries* line = NewLine(averages.Runs[run], kAverageLine, 2.0);
        line->setName("average daily dose");
        line->setPointsVisible(true);
        line->setMarkerSize(5);
        Attach(range, line);
    }
    FitFromZero(sumsAxis, sumTop);
    FitFromZero(rangeAxis, rangeTop);
    return any;
}

}  // namespace cie
