#pragma once
// The page "Charts": the statistics on show as a month chart, and one year
// of daily doses at one cell as a line, so the annual cycle can be seen.
// It only shows what it is given: it reads no file and keeps no engine state.
#include <QWidget>
#include <array>

#include "engine/statistics.h"
#include "engine/year_grid.h"

class QBarCategoryAxis;
class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QValueAxis;

namespace cie {

// One cell over one year, kJ/m2, indexed [month-1][day-1]; <= 0 means missing.
using CellYearDoses = std::array<std::array<float, kDays>, kMonths>;

// The 12 x 31 doses of one cell copied out of a year grid; all 0 for a cell
// outside the grid.
CellYearDoses CellYearFromGrid(const YearGridArray& grid, int lat, int lon);

class ChartsPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetCharts"; the two chart views are "StatisticsChart"
    // (top) and "DailyChart" (bottom). Both start empty.
    explicit ChartsPage(QWidget* parent = nullptr);

    // `s` as FinishStatistics leaves it, under `title` (the caption of
    // Label6; the chart's title keeps its blanks as no-break spaces).
    // Bars: the average monthly sum of each month on the left axis.
    // Band: the smallest to largest daily sum of each month on the right
    // axis, one area per run of neighbouring months, its edges drawn over the
    // bars with a point per month (a lone month shows as two points); the
    // extra edge series are hidden from the legend. A month without a valid
    // dose (MonthMax -9999, MonthMin 9999) gets a bar of 0 and no band point;
    // non-finite figures count as missing too.
    void ShowStatistics(const StatisticsRecord& s, const QString& title);

    // The doses of `year` at (lat, lon) over the days of that year (February
    // has 29 days when the year is divisible by 4), x the day of the year
    // from 1. A missing day (<= 0 or not finite) breaks the line: one line
    // series per run of valid days. Days the calendar lacks are never drawn.
    void ShowDailyDoses(int year, int lat, int lon, const CellYearDoses& doses);

    // Shows the note "No year files in DIR" above the charts (label
    // "NoYearFiles"); the charts stay as they are.
    void ShowNoYearFiles(const QString& dataDir);

    QChart* StatisticsChart() const;
    QChart* DailyChart() const;

private:
    void BuildStatisticsChart();
    void BuildDailyChart();

    QLabel* noYearFiles_ = nullptr;
    QChartView* statisticsView_ = nullptr;
    QBarCategoryAxis* monthAxis_ = nullptr;
    QValueAxis* monthSumAxis_ = nullptr;   // left: average monthly sum
    QValueAxis* dailyRangeAxis_ = nullptr; // right: min..max daily sum

    QChartView* dailyView_ = nullptr;
    QCategoryAxis* dayAxis_ = nullptr;     // day of the year, months labelled
    QValueAxis* doseAxis_ = nullptr;
};

}  // namespace cie
