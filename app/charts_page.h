// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page "Charts": the statistics on show as two month charts (the
// average monthly sums as bars; the average daily dose with its min-max
// band), the start year's daily doses at the cell, and the annual sums over
// the span with their trend. It only shows what it is given: it reads no
// file and keeps no engine state.
#include <QWidget>
#include <array>
#include <vector>

#include "app/annual_sums.h"
#include "app/picture_export.h"
#include "engine/statistics.h"
#include "engine/year_grid.h"

class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QStackedWidget;
class QValueAxis;

namespace cie {

// The 12 x 31 doses of one cell copied out of a year grid; all 0 for a cell
// outside the grid.
CellYearDoses CellYearFromGrid(const YearGridArray& grid, int lat, int lon);

// The page's charts, in the order of the "Save picture..." menu.
enum class ChartKind { MonthlySums, DailyRange, DailyDoses, AnnualSums };
inline constexpr std::array<ChartKind, 4> kChartKinds = {ChartKind::MonthlySums, ChartKind::DailyRange,
                                                         ChartKind::DailyDoses, ChartKind::AnnualSums};

class ChartsPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetCharts"; the chart views are "MonthlySumChart",
    // "DailyRangeChart", "DailyChart" and "AnnualSumChart", each shown with
    // a hint in its place until it has something to draw; the button is
    // "ChartsSavePicture".
    explicit ChartsPage(QWidget* parent = nullptr);

    // `s` as FinishStatistics leaves it, under `title` (the caption of
    // Label6, runs of blanks folded to one). Bars: the average monthly sum
    // of each month. Second chart: the average daily dose of each month as a
    // line over the band from its smallest to its largest daily dose, one
    // band and line per run of neighbouring months (a lone month shows as
    // points). A month without a valid dose (MonthMax -9999, MonthMin 9999)
    // gets a bar of 0 and no point; non-finite figures count as missing too.
    void ShowStatistics(const StatisticsRecord& s, const QString& title);

    // The doses of `year` at (lat, lon) over the days of that year (February
    // has 29 days when the year is divisible by 4), with day (markMonth,
    // markDay) marked when the year has it. Each month spans the same width
    // as on the month charts, its days evenly within it. A missing day (<= 0
    // or not finite) breaks the line: one series per run of valid days. The
    // value axis fits the valid doses.
    void ShowDailyDoses(int year, int lat, int lon, const CellYearDoses& doses, int markMonth = 0, int markDay = 0);

    // Each year's annual sum at (lat, lon) from `firstYear` to `lastYear`
    // (the years without a sum are left out), with the least-squares trend
    // and its slope per decade in the legend when there are two years or
    // more.
    void ShowAnnualSums(int firstYear, int lastYear, int lat, int lon, const std::vector<AnnualSum>& sums);

    // Shows the note "No year files in DIR" above the charts (label
    // "NoYearFiles"); the charts and their hints stay as they are.
    void ShowNoYearFiles(const QString& dataDir);

    QChart* Chart(ChartKind kind) const;
    // Whether the chart is on show (false: its hint is).
    bool HasData(ChartKind kind) const;
    Picture ChartPicture(ChartKind kind) const;

signals:
    // A chart was chosen in the menu of "Save picture...".
    void savePictureRequested(cie::ChartKind kind);

private:
    struct Panel {
        QStackedWidget* Stack = nullptr;
        QLabel* Hint = nullptr;
        QChartView* View = nullptr;
        QValueAxis* ValueAxis = nullptr;
    };
    Panel& PanelOf(ChartKind kind) { return panels_[static_cast<std::size_t>(kind)]; }
    const Panel& PanelOf(ChartKind kind) const { return panels_[static_cast<std::size_t>(kind)]; }
    void BuildPanel(ChartKind kind, const char* name, const QString& valueTitle, const QString& hint);
    void ShowPanel(ChartKind kind, bool hasData);
    void AlignPlotArea(ChartKind kind);

    std::array<Panel, 4> panels_{};
    QLabel* noYearFiles_ = nullptr;
    // One month axis per month chart, -0.5..11.5 with a month per unit, so
    // the three charts' months line up.
    std::array<QCategoryAxis*, 3> monthAxes_{};
    QValueAxis* yearAxis_ = nullptr;
};

}  // namespace cie
