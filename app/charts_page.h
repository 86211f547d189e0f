// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page "Charts": the statistics on show as two month charts (the
// average monthly sums as bars; the average daily dose with its min-max
// band), the start year's daily doses at the cell, and the annual sums over
// the span with their trend. It reads no file: it keeps what the commands
// report of the years they read (the start year's doses at the cell, each
// year's annual sum at the cell) and follows the place and dates on show.
// It keeps what it last drew, so that a change of unit redraws all four
// charts from it.
#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "app/annual_chart.h"
#include "app/daily_chart.h"
#include "app/dose_unit.h"
#include "app/picture_export.h"
#include "engine/cell_years.h"
#include "engine/statistics.h"
#include "engine/year_grid.h"

class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QValueAxis;

namespace cie {

struct CfSourceDescription;

// The page's charts, in the order of the "Save picture..." menu.
enum class ChartKind { MonthlySums, DailyRange, DailyDoses, AnnualSums };
inline constexpr std::array<ChartKind, 4> kChartKinds = {ChartKind::MonthlySums, ChartKind::DailyRange,
                                                         ChartKind::DailyDoses, ChartKind::AnnualSums};

class ChartsPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetCharts"; the chart views are "MonthlySumChart",
    // "DailyRangeChart", "DailyChart" and "AnnualSumChart", each shown with
    // a hint in its place until it has something to draw; the unit box is
    // "ChartsUnit" and the button "ChartsSavePicture", in this tab order.
    explicit ChartsPage(QWidget* parent = nullptr);

    // A command read `year` into `grid` (for a span, only the cell's
    // latitude is filled) while (lat, lon) and `startYear` were chosen. The
    // page keeps the year's annual sum at the cell, as the engine sums a
    // year for the table (none when the year has no valid dose there, so a
    // missing year file is no point of 0); a read at another cell starts the
    // sums afresh. For the start year it also keeps the daily doses at the
    // cell, which the grid loses when a span reads on. A place outside the
    // grid (a value still being typed) keeps nothing.
    void YearRead(int year, const YearGridArray& grid, int startYear, int lat, int lon);
    // The same from a cell's year alone (a data set on a grid of its own):
    // `held` the months the data set holds of the year, (lat, lon) the
    // cell's centre.
    void CellYearRead(int year, const MonthsWithData& held, const CellDoses& doses, int startYear, double lat,
                      double lon);

    // After a command: the annual sums of startYear..endYear at (lat, lon),
    // and the start year's daily doses there with (month, day) marked, from
    // `startYearGrid` when it holds the start year (else nullptr), else from
    // the last read of that year at that cell, else as they were. The daily
    // chart is redrawn only when its doses or mark changed. A place outside
    // the grid changes nothing.
    void FollowChoice(int startYear, int endYear, int month, int day, int lat, int lon,
                      const YearGridArray* startYearGrid);
    // The same at the cell centred at (lat, lon) of any grid, from the
    // start year's doses there when given.
    void FollowCellChoice(int startYear, int endYear, int month, int day, double lat, double lon,
                          const CellDoses* startYearDoses);

    // `s` as FinishStatistics leaves it, under `title` (the caption of
    // Label6): see FillMonthCharts. The range chart shows its hint when no
    // month has a valid dose.
    void ShowStatistics(const StatisticsRecord& s, const QString& title);
    // See FillDailyChart; no day is marked with month or day 0.
    void ShowDailyDoses(int year, double lat, double lon, const CellYearDoses& doses, int markMonth = 0,
                        int markDay = 0);
    // See FillAnnualChart; its hint shows when no year of the span has a sum.
    void ShowAnnualSums(int firstYear, int lastYear, double lat, double lon, const AnnualSumsByYear& sums);
    // Every Show above takes kJ/m2; the charts draw in the unit chosen in
    // "ChartsUnit" (kJ/m2 at the start), and a change of it redraws them.
    DoseUnit Unit() const;

    // Shows the note "No year files in DIR" above the charts (label
    // "NoYearFiles"); the charts and their hints stay as they are.
    void ShowNoYearFiles(const QString& dataDir);
    // Takes the note away: the source now holds years.
    void HideNoYearFiles();
    // The line naming the data set at the page's foot ("ChartsSource",
    // "MapSource"), a banner over a synthetic data set.
    void ShowDataSource(bool synthetic, const CfSourceDescription* netcdf = nullptr);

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
        QString ValueTitle;  // naming kJ/m2, which the unit's name replaces
    };
    Panel& PanelOf(ChartKind kind) { return panels_[static_cast<std::size_t>(kind)]; }
    const Panel& PanelOf(ChartKind kind) const { return panels_[static_cast<std::size_t>(kind)]; }
    void BuildPanel(ChartKind kind, const char* name, const QString& valueTitle, const QString& hint);
    void BuildAxes();
    void BuildUnitBox();
    void BuildSaveButton();
    void ShowPanel(ChartKind kind, bool hasData);
    void AlignPlotArea(ChartKind kind);
    // From what the Show functions were last given, in Unit().
    void DrawStatistics();
    void DrawDailyDoses();
    void DrawAnnualSums();
    void NameUnitOnAxes();

    std::array<Panel, 4> panels_{};
    QLabel* noYearFiles_ = nullptr;
    QLabel* source_ = nullptr;
    QComboBox* unitBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    // One month axis per month chart, -0.5..11.5 with a month per unit, so
    // the three charts' months line up.
    std::array<QCategoryAxis*, 3> monthAxes_{};
    QValueAxis* yearAxis_ = nullptr;

    // A year's doses at one cell.
    struct CellYear {
        int Year = 0;
        double Lat = 0, Lon = 0;
        CellYearDoses Doses{};
        bool operator==(const CellYear&) const = default;
    };
    // The start year's doses at the cell, taken while a command had that
    // year in the grid (a span's first year is gone by the end of it).
    std::optional<CellYear> startYear_;

    // What the charts draw now, in kJ/m2.
    struct ShownStatistics {
        StatisticsRecord Record;
        QString Title;
    };
    std::optional<ShownStatistics> shownStatistics_;
    std::optional<CellYear> shownDaily_;  // the daily chart's doses
    std::pair<int, int> shownMark_{};     // the day marked on it (month, day)
    struct ShownAnnual {
        int FirstYear = 0, LastYear = 0;
        double Lat = 0, Lon = 0;
        AnnualSumsByYear Sums;
    };
    std::optional<ShownAnnual> shownAnnual_;
    // Each year the commands read at one cell (lat, lon), and the annual
    // sums they give.
    std::pair<double, double> annualCell_{};
    std::map<int, cie::CellYear> annualYears_;
    AnnualSumsByYear AnnualSums() const;
};

}  // namespace cie
