// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/daily_chart.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <optional>

#include "app/chart_parts.h"
#include "app/month_names.h"
#include "text/calendar.h"

namespace cie {

namespace {

// Draws one year's daily doses at a cell as broken lines, with a chosen day marked. FillDailyChart
// walks the calendar once, putting valid days into runs while it tracks their range and the marked
// day's point. It then attaches one series per run, fits the axis and adds the mark. The axis has
// to be fitted before AddMark, whose vertical line spans the axis's range as it stands then.
const QColor kDoseLine(190, 60, 30);
const QColor kMarkInk(20, 20, 20);

// The chosen day: a vertical line over the plot and a point on its dose.
void AddMark(QChart* chart, const QValueAxis* axis, QPointF mark) {
    auto* line = NewLine({QPointF(mark.x(), axis->min()), QPointF(mark.x(), axis->max())}, kMarkInk, 1.0);
    QPen pen = line->pen();
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    line->setName("chosen day");
    Attach(chart, line);
    // FillDailyChart gives a missing day the height 0, so such a day gets the dashed line and no
    // point.
    if (!IsValidDose(mark.y())) return;
    auto* point = new QScatterSeries;
    point->append(mark);
    point->setMarkerSize(8);
    point->setColor(kMarkInk);
    point->setBorderColor(Qt::white);
    point->setName("chosen day");
    Attach(chart, point);
}

}  // namespace

void FillDailyChart(QChart* chart, QValueAxis* axis, int year, double lat, double lon, const CellYearDoses& doses,
                    int markMonth, int markDay, DoseUnit unit) {
    chart->removeAllSeries();
    Runs runs;
    double low = 0, high = 0;
    bool any = false;
    std::optional<QPointF> mark;
    for (int m = 1; m <= kMonths; ++m) {
        const int days = DataDaysInMonth(year, m);
        for (int d = 1; d <= days; ++d) {
            // The month spans m-1.5..m-0.5, as on the month charts.
            const QPointF p(m - 1.5 + (d - 0.5) / days,
                            InUnit(doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)], unit));
            const bool valid = IsValidDose(p.y());
            runs.Add(valid, p);
            // Stays unset when the year lacks the day, as with 29 February in 1999; there is then
            // no line and no ", marked" text. When set, markMonth is known to be 1 to 12, so the
            // month name's index holds.
            if (m == markMonth && d == markDay) mark = QPointF(p.x(), valid ? p.y() : 0);
            if (!valid) continue;
            // The first valid day sets both ends; starting from 0 would drag the low end down to
            // 0.
            low = any ? std::min(low, p.y()) : p.y();
            high = any ? std::max(high, p.y()) : p.y();
            any = true;
        }
    }
    for (const QList<QPointF>& run : runs.Runs) {
        QLineSeries* line = NewLine(run, kDoseLine, 1.3);
        line->setName("daily dose");
        // A lone valid day between gaps would otherwise draw nothing.
        if (run.size() == 1) {
            line->setPointsVisible(true);
            line->setMarkerSize(4);
        }
        Attach(chart, line);
    }
    if (any)
        FitToData(axis, low, high);
    else
        FitFromZero(axis, 0);
    QString title = "Daily doses " + QString::number(year) + " at " + CellText(lat, lon);
    if (mark) {
        AddMark(chart, axis, *mark);
        title += ", marked: " + QString::number(markDay) + " " + kMonthNames[static_cast<std::size_t>(markMonth - 1)];
    }
    if (!any) title += " (no valid dose)";
    chart->setTitle(title);
}

}  // namespace cie
