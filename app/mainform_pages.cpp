// The pages "Charts" and "Map" beside "Daily sums": they show what the
// commands left in memory and add nothing to the commands themselves.
#include <QLabel>
#include <QTabWidget>

#include "app/charts_page.h"
#include "app/mainform.h"
#include "app/map_page.h"
#include "app/spin_edit.h"
#include "engine/year_grid.h"

namespace cie {

void Tmainform::BuildChartsAndMap() {
    chartsPage_ = new ChartsPage();
    PageControl1->addTab(chartsPage_, QStringLiteral("Charts"));
    mapPage_ = new MapPage();
    PageControl1->addTab(mapPage_, QStringLiteral("Map"));
    // A click on a cell sets the location, which runs Read year like any change.
    connect(mapPage_, &MapPage::cellClicked, this, [this](int lat, int lon) {
        for (const auto& [spin, value] : {std::pair{Spin::Latitude, lat}, std::pair{Spin::Longitude, lon}}) {
            SpinEdit* edit = spins_[static_cast<std::size_t>(spin)];
            if (edit->Value() != value) edit->SetValue(value);
        }
    });
}

void Tmainform::YearRead(std::int32_t year, const YearGridArray& grid) {
    const int lat = SpinValue(Spin::Latitude), lon = SpinValue(Spin::Longitude);
    if (year == SpinValue(Spin::StartYear) && IsGridCell(lat, lon))
        startYearCell_ = StartYearCell{year, lat, lon, CellYearFromGrid(grid, lat, lon)};
}

void Tmainform::StatisticsShown(const StatisticsRecord&) { statisticsShown_ = true; }

void Tmainform::RefreshChartsAndMap() {
    if (statisticsShown_) chartsPage_->ShowStatistics(state_.Statistics, Label6->text());
    const int year = SpinValue(Spin::StartYear), lat = SpinValue(Spin::Latitude), lon = SpinValue(Spin::Longitude);
    if (!IsGridCell(lat, lon)) return;  // a value still being typed
    const YearGridArray& grid = state_.Reader.Grid();
    const bool gridHoldsStartYear = state_.Reader.GridYear == year;
    if (gridHoldsStartYear) startYearCell_ = StartYearCell{year, lat, lon, CellYearFromGrid(grid, lat, lon)};
    // Redrawn only when it changes: most commands (a change of end year, of
    // day) leave the start year's doses at the cell as they were.
    if (startYearCell_ && startYearCell_->year == year && startYearCell_->lat == lat && startYearCell_->lon == lon &&
        startYearCell_ != shownDailyDoses_) {
        chartsPage_->ShowDailyDoses(year, lat, lon, startYearCell_->doses);
        shownDailyDoses_ = startYearCell_;
    }
    if (gridHoldsStartYear)
        mapPage_->ShowDay(grid, year, SpinValue(Spin::StartMonth), SpinValue(Spin::StartDay), lat, lon);
}

}  // namespace cie
