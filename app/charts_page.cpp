// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/charts_page.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QList>
#include <QMenu>
#include <QPointF>
#include <QPushButton>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/month_names.h"
#include "app/no_year_files_hint.h"
#include "text/calendar.h"

namespace cie {

namespace {

const QColor kBarColour(128, 170, 214);
const QColor kBarInk(40, 90, 150);
const QColor kRangeLine(214, 100, 0);
const QColor kRangeFill(245, 160, 60, 90);
const QColor kAverageLine(150, 50, 0);
const QColor kDoseLine(190, 60, 30);
const QColor kMarkInk(20, 20, 20);
const QColor kTrendLine(20, 20, 20);

// The month charts share one plot width, so their months line up: fixed
// room for the value axis on the left and a little on the right.
constexpr qreal kPlotLeft = 66;
constexpr qreal kPlotRight = 14;

bool IsValidDose(double v) { return std::isfinite(v) && v > 0; }

// The figures of one month that the charts draw; nothing when the month has
// no valid dose. MonthMax is the marker: any valid dose lifts it above 0.
struct ChartedMonth {
    bool Valid = false;
    double Sum = 0;      // average monthly sum
    double Average = 0;  // average daily dose
    double Low = 0;      // smallest daily dose
    double High = 0;     // largest daily dose
};

ChartedMonth FiguresOf(const StatisticsRecord& s, int month) {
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
    return f;
}

// low..high rounded out to a step of 1, 2, 2.5 or 5 times a power of ten,
// about four steps, labels with as many decimals as the step needs.
void SetNiceRange(QValueAxis* axis, double low, double high) {
    if (!(high > low)) high = low + 1;
    const double rough = (high - low) / 4;
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * base;
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * base >= rough * (1 - 1e-9)) {
            step = m * base;
            break;
        }
    const double first = std::floor(low / step + 1e-9) * step;
    const double last = std::ceil(high / step - 1e-9) * step;
    axis->setRange(first, last);
    axis->setTickCount(static_cast<int>(std::lround((last - first) / step)) + 1);
    axis->setLabelFormat(step >= 1 ? "%.0f" : step >= 0.1 ? "%.1f" : "%.2f");
}

// 0..top: bars and sums start from 0.
void FitFromZero(QValueAxis* axis, double top) { SetNiceRange(axis, 0, top > 0 ? top * 1.02 : 1.0); }

// low..high with a small margin: the data fill the chart.
void FitToData(QValueAxis* axis, double low, double high) {
    const double margin = std::max((high - low) * 0.03, 0.01 * std::max(std::abs(high), 0.1));
    SetNiceRange(axis, std::max(0.0, low - margin), high + margin);
}

// Small fixed sizes: four charts share one tab page.
QFont ChartFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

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

// Runs of neighbouring valid points: a gap starts a new run.
struct Runs {
    QList<QList<QPointF>> Runs;
    bool InRun = false;
    void Add(bool valid, QPointF p) {
        if (!valid) {
            InRun = false;
            return;
        }
        if (!InRun) Runs.append(QList<QPointF>());
        InRun = true;
        Runs.back().append(p);
    }
};

QString CellText(int lat, int lon) { return QString::number(lat) + " N " + QString::number(lon) + " E"; }

// "+1.23" with the sign always written, as a slope is read.
QString Signed(double v, int decimals) { return (v >= 0 ? "+" : "") + QString::number(v, 'f', decimals); }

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
    const QString readHint =
        "Nothing to show yet: Read year or Read years on the page \"Daily sums\" fills this chart.";
    // Axis titles are rich text: a break keeps them within a short axis.
    BuildPanel(ChartKind::MonthlySums, "MonthlySumChart", "Average monthly<br>sum [kJ/m2]", readHint);
    BuildPanel(ChartKind::DailyRange, "DailyRangeChart", "Daily dose [kJ/m2]", readHint);
    BuildPanel(ChartKind::DailyDoses, "DailyChart", "Daily dose [kJ/m2]", readHint);
    BuildPanel(ChartKind::AnnualSums, "AnnualSumChart", "Annual sum [kJ/m2]",
               "The annual sums appear after Read years or Monthly sums over a span of years.");
    for (std::size_t i = 0; i < monthAxes_.size(); ++i) {
        monthAxes_[i] = NewMonthAxis();
        Chart(kChartKinds[i])->addAxis(monthAxes_[i], Qt::AlignBottom);
    }
    monthAxes_[1]->setTitleText("Month");
    monthAxes_[2]->setTitleText("Month (days of the start year)");
    yearAxis_ = new QValueAxis;
    yearAxis_->setTitleText("Year");
    yearAxis_->setLabelFormat("%.0f");
    StyleAxis(yearAxis_);
    Chart(ChartKind::AnnualSums)->addAxis(yearAxis_, Qt::AlignBottom);
    for (ChartKind kind : kChartKinds) {
        Panel& panel = PanelOf(kind);
        Chart(kind)->addAxis(panel.ValueAxis, Qt::AlignLeft);
        FitFromZero(panel.ValueAxis, 0);
    }
    QChart* annual = Chart(ChartKind::AnnualSums);
    annual->legend()->show();
    annual->legend()->setAlignment(Qt::AlignBottom);

    auto* save = new QPushButton("Save picture...", this);
    save->setObjectName("ChartsSavePicture");
    save->setAutoDefault(false);
    auto* menu = new QMenu(save);
    const char* const names[] = {"Monthly sums chart", "Daily dose chart", "Daily doses of the start year",
                                 "Annual sums chart"};
    for (std::size_t i = 0; i < kChartKinds.size(); ++i) {
        const ChartKind kind = kChartKinds[i];
        QAction* action = menu->addAction(names[i], this, [this, kind] { emit savePictureRequested(kind); });
        action->setObjectName(QString("SavePicture") + PanelOf(kind).View->objectName());
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (std::size_t i = 0; i < kChartKinds.size(); ++i)
            menu->actions()[static_cast<qsizetype>(i)]->setEnabled(HasData(kChartKinds[i]));
    });
    save->setMenu(menu);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Row 0 holds the note "NoYearFiles" across both columns, hidden unless
    // the data folder holds no year file; the charts take rows 1..6.
    noYearFiles_ = NewNoYearFilesLabel(this);
    layout->addWidget(noYearFiles_, 0, 0, 1, 2);
    layout->addWidget(PanelOf(ChartKind::MonthlySums).Stack, 1, 0, 2, 1);
    layout->addWidget(PanelOf(ChartKind::DailyRange).Stack, 3, 0, 2, 1);
    layout->addWidget(PanelOf(ChartKind::DailyDoses).Stack, 5, 0, 2, 1);
    layout->addWidget(PanelOf(ChartKind::AnnualSums).Stack, 1, 1, 5, 1);
    layout->addWidget(save, 6, 1, Qt::AlignRight | Qt::AlignBottom);
    layout->setColumnStretch(0, 5);
    layout->setColumnStretch(1, 3);
    for (int row = 1; row <= 6; ++row) layout->setRowStretch(row, 1);
}

void ChartsPage::ShowNoYearFiles(const QString& dataDir) {
    noYearFiles_->setText(NoYearFilesText(dataDir));
    noYearFiles_->show();
}

void ChartsPage::BuildPanel(ChartKind kind, const char* name, const QString& valueTitle, const QString& hint) {
    Panel& panel = PanelOf(kind);
    panel.Stack = new QStackedWidget(this);
    panel.Hint = new QLabel(hint);
    panel.Hint->setObjectName(QString(name) + "Hint");
    panel.Hint->setAlignment(Qt::AlignCenter);
    panel.Hint->setWordWrap(true);
    panel.Hint->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QChart* chart = NewChart();
    panel.View = new QChartView(chart);
    panel.View->setObjectName(name);
    panel.View->setRenderHint(QPainter::Antialiasing);
    panel.ValueAxis = new QValueAxis;
    panel.ValueAxis->setTitleText(valueTitle);
    StyleAxis(panel.ValueAxis);
    panel.Stack->addWidget(panel.Hint);
    panel.Stack->addWidget(panel.View);
    panel.Stack->setCurrentWidget(panel.Hint);
    if (kind != ChartKind::AnnualSums)
        connect(chart, &QChart::geometryChanged, this, [this, kind] { AlignPlotArea(kind); });
}

QChart* ChartsPage::Chart(ChartKind kind) const { return PanelOf(kind).View->chart(); }

bool ChartsPage::HasData(ChartKind kind) const {
    const Panel& panel = PanelOf(kind);
    return panel.Stack->currentWidget() == panel.View;
}

void ChartsPage::ShowPanel(ChartKind kind, bool hasData) {
    Panel& panel = PanelOf(kind);
    // Attaching series rescales an axis to their data: the months stay put.
    if (kind != ChartKind::AnnualSums) monthAxes_[static_cast<std::size_t>(kind)]->setRange(-0.5, kMonths - 0.5);
    panel.Stack->setCurrentWidget(hasData ? static_cast<QWidget*>(panel.View) : panel.Hint);
    if (kind != ChartKind::AnnualSums) AlignPlotArea(kind);
}

void ChartsPage::AlignPlotArea(ChartKind kind) {
    QChart* chart = Chart(kind);
    const QSizeF size = chart->size();
    const QFontMetrics title(chart->titleFont());
    const QFontMetrics labels(monthAxes_[0]->labelsFont());
    const qreal top = chart->title().isEmpty() ? 8 : title.height() + 8;
    qreal bottom = labels.height() + 10;
    if (!monthAxes_[static_cast<std::size_t>(kind)]->titleText().isEmpty()) bottom += labels.height() + 4;
    const QRectF area(kPlotLeft, top, size.width() - kPlotLeft - kPlotRight, size.height() - top - bottom);
    if (area.width() > 10 && area.height() > 10 && area != chart->plotArea()) {
        chart->setPlotArea(area);
        // The axes lay out their labels again for the new area.
        chart->layout()->invalidate();
    }
}

void ChartsPage::ShowStatistics(const StatisticsRecord& s, const QString& title) {
    QChart* sums = Chart(ChartKind::MonthlySums);
    QChart* range = Chart(ChartKind::DailyRange);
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
        const ChartedMonth f = FiguresOf(s, m);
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
    for (qsizetype run = 0; run < averages.Runs.size(); ++run) {
        QLineSeries* line = NewLine(averages.Runs[run], kAverageLine, 2.0);
        line->setName("average daily dose");
        line->setPointsVisible(true);
        line->setMarkerSize(5);
        Attach(range, line);
    }
    FitFromZero(PanelOf(ChartKind::MonthlySums).ValueAxis, sumTop);
    FitFromZero(PanelOf(ChartKind::DailyRange).ValueAxis, rangeTop);
    ShowPanel(ChartKind::MonthlySums, true);
    ShowPanel(ChartKind::DailyRange, any);
    AlignPlotArea(ChartKind::MonthlySums);
}

void ChartsPage::ShowDailyDoses(int year, int lat, int lon, const CellYearDoses& doses, int markMonth, int markDay) {
    QChart* chart = Chart(ChartKind::DailyDoses);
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
                            doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)]);
            const bool valid = IsValidDose(p.y());
            runs.Add(valid, p);
            if (m == markMonth && d == markDay) mark = QPointF(p.x(), valid ? p.y() : 0);
            if (!valid) continue;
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
    QValueAxis* axis = PanelOf(ChartKind::DailyDoses).ValueAxis;
    if (any)
        FitToData(axis, low, high);
    else
        FitFromZero(axis, 0);
    QString title = "Daily doses " + QString::number(year) + " at " + CellText(lat, lon);
    if (mark) {
        // The chosen day: a vertical line over the plot and a point on the dose.
        auto* line = NewLine({QPointF(mark->x(), axis->min()), QPointF(mark->x(), axis->max())}, kMarkInk, 1.0);
        QPen pen = line->pen();
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        line->setName("chosen day");
        Attach(chart, line);
        if (IsValidDose(mark->y())) {
            auto* point = new QScatterSeries;
            point->append(*mark);
            point->setMarkerSize(8);
            point->setColor(kMarkInk);
            point->setBorderColor(Qt::white);
            point->setName("chosen day");
            Attach(chart, point);
        }
        title += ", marked: " + QString::number(markDay) + " " + kMonthNames[static_cast<std::size_t>(markMonth - 1)];
    }
    if (!any) title += " (no valid dose)";
    chart->setTitle(title);
    ShowPanel(ChartKind::DailyDoses, true);
}

void ChartsPage::ShowAnnualSums(int firstYear, int lastYear, int lat, int lon, const std::vector<AnnualSum>& sums) {
    QChart* chart = Chart(ChartKind::AnnualSums);
    chart->removeAllSeries();
    std::vector<AnnualSum> shown;
    for (const AnnualSum& s : sums)
        if (s.Year >= firstYear && s.Year <= lastYear && std::isfinite(s.Sum)) shown.push_back(s);
    chart->setTitle("Annual sums " + QString::number(firstYear) + "-" + QString::number(lastYear) + " at " +
                    CellText(lat, lon));
    if (shown.empty()) {
        ShowPanel(ChartKind::AnnualSums, false);
        return;
    }
    auto* points = new QScatterSeries;
    points->setName("annual sum");
    points->setMarkerSize(6);
    points->setColor(kBarColour);
    points->setBorderColor(kBarInk);
    double low = shown.front().Sum, high = low;
    for (const AnnualSum& s : shown) {
        points->append(s.Year, s.Sum);
        low = std::min(low, s.Sum);
        high = std::max(high, s.Sum);
    }
    auto* joined = NewLine(points->points(), kBarInk, 1.0);
    Attach(chart, joined);
    HideFromLegend(chart, joined);
    Attach(chart, points);
    // The axis names the points; the legend holds the trend's slope.
    HideFromLegend(chart, points);
    if (const auto trend = FitTrend(shown)) {
        const double x0 = shown.front().Year, x1 = shown.back().Year;
        QLineSeries* line = NewLine(
            {QPointF(x0, trend->Intercept + trend->Slope * x0), QPointF(x1, trend->Intercept + trend->Slope * x1)},
            kTrendLine, 1.5);
        line->setName("trend " + Signed(trend->PerDecade(), 2) + " kJ/m2 per decade");
        Attach(chart, line);
    }
    FitToData(PanelOf(ChartKind::AnnualSums).ValueAxis, low, high);
    yearAxis_->setRange(firstYear - 0.5, lastYear + 0.5);
    yearAxis_->setTickType(QValueAxis::TicksDynamic);
    yearAxis_->setTickAnchor(1960);
    yearAxis_->setTickInterval(lastYear - firstYear > 20 ? 10 : lastYear - firstYear > 8 ? 5 : 1);
    ShowPanel(ChartKind::AnnualSums, true);
}

Picture ChartsPage::ChartPicture(ChartKind kind) const {
    QChartView* view = PanelOf(kind).View;
    return {view->size(), [view](QPainter& painter) {
                view->render(&painter, QRectF(QPointF(0, 0), QSizeF(view->size())), view->viewport()->rect());
            }};
}

}  // namespace cie
