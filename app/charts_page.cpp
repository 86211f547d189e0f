#include "app/charts_page.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "text/calendar.h"

namespace cie {

namespace {

const char* const kMonthLabels[kMonths] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

const QColor kBarColour(128, 170, 214);
const QColor kBarInk(40, 90, 150);
const QColor kRangeLine(214, 100, 0);
const QColor kRangeInk(170, 75, 0);
const QColor kRangeFill(245, 160, 60, 70);
const QColor kDoseLine(190, 60, 30);

// Chart titles are rich text, which would fold the caption's runs of blanks.
QString KeepBlanks(const QString& text) {
    QString kept = text;
    kept.replace(QChar(' '), QChar(QChar::Nbsp));
    return kept;
}

bool IsValidDose(double v) { return std::isfinite(v) && v > 0; }

// The figures of one month that the chart draws; nothing when the month has
// no valid dose. MonthMax is the marker: any valid dose lifts it above 0.
struct ChartedMonth {
    bool valid = false;
    double sum = 0;   // average monthly sum
    double low = 0;   // smallest daily sum
    double high = 0;  // largest daily sum
};

ChartedMonth FiguresOf(const StatisticsRecord& s, int month) {
    const double high = s.MonthMax[month];
    if (!IsValidDose(high)) return {};
    ChartedMonth f;
    f.valid = true;
    f.high = high;
    const double low = s.MonthMin[month];
    // MonthMin stays 9999 only when every dose of the month was above it.
    f.low = std::isfinite(low) && low > 0 && low <= high ? low : high;
    const double sum = s.MonthSum[month];
    f.sum = std::isfinite(sum) && sum > 0 ? sum : 0;
    return f;
}

// 0..top rounded out to readable ticks, with as many decimals as the step needs.
void FitValueAxis(QValueAxis* axis, double top) {
    axis->setRange(0, top > 0 ? top * 1.05 : 1.0);
    axis->applyNiceNumbers();
    const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    axis->setLabelFormat(step >= 1 ? "%.0f" : step >= 0.1 ? "%.1f" : "%.2f");
}

QChart* NewChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    return chart;
}

QChartView* NewView(QChart* chart, const char* name, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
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

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

CellYearDoses CellYearFromGrid(const YearGridArray& grid, int lat, int lon) {
    CellYearDoses doses{};
    if (!IsGridCell(lat, lon)) return doses;
    const auto lonIndex = static_cast<std::size_t>(lon - kFirstLon);
    const auto latIndex = static_cast<std::size_t>(lat - kFirstLat);
    for (std::size_t m = 0; m < static_cast<std::size_t>(kMonths); ++m)
        for (std::size_t d = 0; d < static_cast<std::size_t>(kDays); ++d) doses[m][d] = grid[m][d][lonIndex][latIndex];
    return doses;
}

ChartsPage::ChartsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetCharts");
    BuildStatisticsChart();
    BuildDailyChart();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(statisticsView_, 11);
    layout->addWidget(dailyView_, 9);
}

QChart* ChartsPage::StatisticsChart() const { return statisticsView_->chart(); }
QChart* ChartsPage::DailyChart() const { return dailyView_->chart(); }

void ChartsPage::BuildStatisticsChart() {
    QChart* chart = NewChart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    monthAxis_ = new QBarCategoryAxis;
    for (const char* label : kMonthLabels) monthAxis_->append(label);
    monthAxis_->setGridLineVisible(false);
    monthSumAxis_ = new QValueAxis;
    // Each value axis takes the colour of its series, so the two scales
    // cannot be mixed up.
    monthSumAxis_->setTitleText("monthly [kJ/m2]");
    monthSumAxis_->setLinePenColor(kBarInk);
    monthSumAxis_->setLabelsColor(kBarInk);
    monthSumAxis_->setTitleBrush(kBarInk);
    dailyRangeAxis_ = new QValueAxis;
    dailyRangeAxis_->setTitleText("daily [kJ/m2]");
    dailyRangeAxis_->setGridLineVisible(false);
    dailyRangeAxis_->setLinePenColor(kRangeInk);
    dailyRangeAxis_->setLabelsColor(kRangeInk);
    dailyRangeAxis_->setTitleBrush(kRangeInk);
    chart->addAxis(monthAxis_, Qt::AlignBottom);
    chart->addAxis(monthSumAxis_, Qt::AlignLeft);
    chart->addAxis(dailyRangeAxis_, Qt::AlignRight);
    FitValueAxis(monthSumAxis_, 0);
    FitValueAxis(dailyRangeAxis_, 0);
    statisticsView_ = NewView(chart, "StatisticsChart", this);
}

void ChartsPage::BuildDailyChart() {
    QChart* chart = NewChart();
    chart->legend()->hide();
    dayAxis_ = new QCategoryAxis;
    dayAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    doseAxis_ = new QValueAxis;
    doseAxis_->setTitleText("daily [kJ/m2]");
    chart->addAxis(dayAxis_, Qt::AlignBottom);
    chart->addAxis(doseAxis_, Qt::AlignLeft);
    FitValueAxis(doseAxis_, 0);
    dailyView_ = NewView(chart, "DailyChart", this);
    ShowDailyDoses(kFirstDataYear, kFirstLat, kFirstLon, CellYearDoses{});
    chart->setTitle(QString());
}

void ChartsPage::ShowStatistics(const StatisticsRecord& s, const QString& title) {
    QChart* chart = StatisticsChart();
    chart->removeAllSeries();
    chart->setTitle(KeepBlanks(title));

    auto* bars = new QBarSet("average monthly sum");
    bars->setColor(kBarColour);
    bars->setBorderColor(kBarInk);
    double sumTop = 0;
    double rangeTop = 0;
    QList<QList<QPointF>> lows;
    QList<QList<QPointF>> highs;
    bool inRun = false;
    for (int m = 1; m <= kMonths; ++m) {
        const ChartedMonth f = FiguresOf(s, m);
        bars->append(f.sum);
        if (!f.valid) {
            inRun = false;
            continue;
        }
        if (!inRun) {
            lows.append(QList<QPointF>());
            highs.append(QList<QPointF>());
            inRun = true;
        }
        const double x = m - 1;  // category index of the month
        lows.back().append(QPointF(x, f.low));
        highs.back().append(QPointF(x, f.high));
        sumTop = std::max(sumTop, f.sum);
        rangeTop = std::max(rangeTop, f.high);
    }
    // Drawn in the order added: the band's fill under the bars, its edges
    // over them, so neither hides the other.
    for (qsizetype run = 0; run < highs.size(); ++run) {
        auto* band = new QAreaSeries;
        // The band does not own its edges; as its children they go with it.
        auto* upper = new QLineSeries(band);
        upper->replace(highs[run]);
        auto* lower = new QLineSeries(band);
        lower->replace(lows[run]);
        band->setUpperSeries(upper);
        band->setLowerSeries(lower);
        band->setName(QString::fromUtf8("min\u2013max daily sum"));
        band->setBrush(kRangeFill);
        band->setPen(QPen(kRangeLine, 1.5));
        Attach(chart, band, monthAxis_, dailyRangeAxis_);
        if (run > 0) HideFromLegend(chart, band);
    }
    auto* barSeries = new QBarSeries;
    barSeries->setName("average monthly sum");
    barSeries->setBarWidth(0.6);
    barSeries->append(bars);
    Attach(chart, barSeries, monthAxis_, monthSumAxis_);
    for (qsizetype run = 0; run < highs.size(); ++run) {
        for (const QList<QPointF>* edge : {&highs[run], &lows[run]}) {
            QLineSeries* line = NewLine(*edge, kRangeLine, 1.5);
            // A lone month has no area to fill; its two points still show.
            line->setPointsVisible(true);
            line->setMarkerSize(3.5);
            Attach(chart, line, monthAxis_, dailyRangeAxis_);
            HideFromLegend(chart, line);
        }
    }
    FitValueAxis(monthSumAxis_, sumTop);
    FitValueAxis(dailyRangeAxis_, rangeTop);
}

void ChartsPage::ShowDailyDoses(int year, int lat, int lon, const CellYearDoses& doses) {
    QChart* chart = DailyChart();
    chart->removeAllSeries();

    // Month boundaries on the day axis, labels in the middle of each month.
    for (const QString& label : dayAxis_->categoriesLabels()) dayAxis_->remove(label);
    dayAxis_->setStartValue(0.5);
    int dayOfYear = 0;
    for (int m = 1; m <= kMonths; ++m) {
        dayOfYear += DataDaysInMonth(year, m);
        dayAxis_->append(kMonthLabels[m - 1], dayOfYear + 0.5);
    }
    dayAxis_->setRange(0.5, dayOfYear + 0.5);

    QList<QList<QPointF>> runs;
    bool inRun = false;
    double top = 0;
    dayOfYear = 0;
    for (int m = 1; m <= kMonths; ++m) {
        const int days = DataDaysInMonth(year, m);
        for (int d = 1; d <= days; ++d) {
            ++dayOfYear;
            const double v = doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)];
            if (!IsValidDose(v)) {
                inRun = false;
                continue;
            }
            if (!inRun) runs.append(QList<QPointF>());
            inRun = true;
            runs.back().append(QPointF(dayOfYear, v));
            top = std::max(top, v);
        }
    }
    for (const QList<QPointF>& run : runs) {
        QLineSeries* line = NewLine(run, kDoseLine, 1.5);
        line->setName("daily sum");
        // A lone valid day between gaps would otherwise draw nothing.
        if (run.size() == 1) {
            line->setPointsVisible(true);
            line->setMarkerSize(4);
        }
        Attach(chart, line, dayAxis_, doseAxis_);
    }
    FitValueAxis(doseAxis_, top);

    QString title = "Daily sums " + QString::number(year) + "  Geographic coordinates: " + QString::number(lat) +
                    " N " + QString::number(lon) + " E";
    if (runs.isEmpty()) title += "  (no valid dose)";
    chart->setTitle(KeepBlanks(title));
}

}  // namespace cie
