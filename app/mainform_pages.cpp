// SPDX-License-Identifier: GPL-3.0-or-later
// The pages "Charts" and "Map" beside "Daily sums": they show what the
// commands left in memory and add nothing to the commands themselves.
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <exception>

#include "app/charts_page.h"
#include "app/data_source.h"
#include "app/grid_map_page.h"
#include "app/mainform.h"
#include "app/map_page.h"
#include "app/map_window.h"
#include "app/picture_names.h"
#include "app/region_page.h"
#include "app/spin_edit.h"
#include "app/window_icon.h"
#include "engine/year_file.h"
#include "engine/year_grid.h"
#include "viewer/analysis_commands.h"
#include "viewer/location.h"

namespace cie {

void Tmainform::BuildChartsAndMap() {
    chartsPage_ = new ChartsPage();
    PageControl1->addTab(chartsPage_, QStringLiteral("Charts"));
    mapPage_ = new MapPage();
    PageControl1->addTab(mapPage_, QStringLiteral("Map"));
    BindMap(mapPage_);
    connect(mapPage_, &MapPage::openWindowRequested, this, &Tmainform::OpenMapWindow);
    // Shown in the Map page's place while a data set on a grid of its own is open.
    gridMapPage_ = new GridMapPage();
    PageControl1->setTabVisible(PageControl1->addTab(gridMapPage_, QStringLiteral("Map")), false);
    connect(gridMapPage_, &GridMapPage::cellClicked, this, [this](std::size_t row, std::size_t column) {
        spins_[static_cast<std::size_t>(Spin::Latitude)]->SetValue(static_cast<int>(row));
        spins_[static_cast<std::size_t>(Spin::Longitude)]->SetValue(static_cast<int>(column));
    });
    connect(gridMapPage_, &GridMapPage::regionDragged, this, [this](int south, int north, int west, int east) {
        const Region region{south, north, west, east};
        // A box of whole degrees may hold no centre of a fine grid's.
        if (state_.Reader.OtherGrid && !CellsOf(state_.Reader.OtherGrid->Grid(), region).Cells.empty()) {
            regionPage_->ChooseRegion(region);
        } else {
            regionPage_->SetRegion(std::nullopt);
            gridMapPage_->SetRegion(std::nullopt);
        }
    });
    connect(gridMapPage_, &GridMapPage::savePictureRequested, this, [this] {
        SavePictureAs(gridMapPage_->MapPicture(),
                      ProposeMapPictureName(*this, ChosenCell(state_.Reader.Source(), *this)));
    });
    connect(chartsPage_, &ChartsPage::savePictureRequested, this, [this](ChartKind kind) {
        SavePictureAs(chartsPage_->ChartPicture(kind), ProposeChartPictureName(*this, kind));
    });
}

void Tmainform::BindMap(MapPage* map) {
    // The picture of the map it came from, under the name of what the page shows.
    connect(map, &MapPage::savePictureRequested, this,
            [this, map] { SavePictureAs(map->MapPicture(), MapPictureName()); });
    // A click on a cell sets the location, which runs Read year like any change.
    connect(map, &MapPage::cellClicked, this, [this](int lat, int lon) {
        for (const auto& [spin, value] : {std::pair{Spin::Latitude, lat}, std::pair{Spin::Longitude, lon}}) {
            SpinEdit* edit = spins_[static_cast<std::size_t>(spin)];
            if (edit->Value() != value) edit->SetValue(value);
        }
    });
    // A dragged box is the Region page's region, outlined on the page's map.
    connect(map, &MapPage::regionDragged, this, [this](int south, int north, int west, int east) {
        const Region region{south, north, west, east};
        mapPage_->SetRegion(region);
        regionPage_->SetRegion(region);
    });
}

void Tmainform::OpenMapWindow() {
    if (!mapWindow_) {
        mapWindow_ = new MapWindow(*mapPage_, this);
        mapWindow_->setWindowIcon(WindowIcon());
        BindMap(mapWindow_->Map());
    }
    mapWindow_->show();
    mapWindow_->raise();
    mapWindow_->activateWindow();
}

void Tmainform::ShowSource() {
    FitFieldsToSource();
    NoteMissingYearFiles();
}

// A year outside the source's becomes its first (start) or last (end) year,
// which runs that field's command as typing it would. On a grid of another
// source than the one shown so far the cell fields start again at its
// start cell; on a grid of its own they show its centres.
void Tmainform::FitFieldsToSource() {
    const DoseSource source = state_.Reader.Source();
    const FieldRanges ranges = FieldRangesOf(source);
    for (const Spin spin : {Spin::StartYear, Spin::EndYear}) {
        SpinEdit* field = spins_[static_cast<std::size_t>(spin)];
        const SpinRange range = RangeOf(spin, ranges);
        field->SetRange(range);
        if (!Covers(ranges.Years, field->Value())) field->SetValue(range.Start);
    }
    const OtherGridYears* grid = source.OtherGrid.get();
    if (grid == cellFieldsGrid_) return;
    cellFieldsGrid_ = grid;
    shownGridDay_.reset();
    // The year files' map has no cell of another grid: its own map takes the page's place.
    // A region of the grid shown so far is none of this one's.
    regionPage_->SetRegion(std::nullopt);
    mapPage_->SetRegion(std::nullopt);
    gridMapPage_->SetRegion(std::nullopt);
    const bool mapShown = PageControl1->currentWidget() == mapPage_ || PageControl1->currentWidget() == gridMapPage_;
    PageControl1->setTabVisible(PageControl1->indexOf(mapPage_), grid == nullptr);
    PageControl1->setTabVisible(PageControl1->indexOf(gridMapPage_), grid != nullptr);
    if (mapShown) PageControl1->setCurrentWidget(grid ? static_cast<QWidget*>(gridMapPage_) : mapPage_);
    for (const Spin spin : {Spin::Latitude, Spin::Longitude}) {
        SpinEdit* field = spins_[static_cast<std::size_t>(spin)];
        const SpinRange range = RangeOf(spin, ranges);
        field->SetRange(range);
        field->SetCentres(!grid                    ? std::vector<double>{}
                          : spin == Spin::Latitude ? grid->Grid().Latitudes
                                                   : grid->Grid().Longitudes);
        field->SetValue(range.Start);
    }
}

void Tmainform::NoteMissingYearFiles() {
    const CfSourceDescription* netcdf = state_.Reader.Netcdf      ? &state_.Reader.Netcdf->Description()
                                        : state_.Reader.OtherGrid ? &state_.Reader.OtherGrid->Description()
                                                                  : nullptr;
    const bool synthetic = !netcdf && HoldsSyntheticData(state_.Reader.DataDir);
    chartsPage_->ShowDataSource(synthetic, netcdf);
    mapPage_->ShowDataSource(synthetic, netcdf);
    gridMapPage_->ShowDataSource(netcdf);
    if (HoldsYears(state_.Reader.Source())) {
        chartsPage_->HideNoYearFiles();
        mapPage_->HideNoYearFiles();
        return;
    }
    const QString dataDir = QFile::decodeName(QByteArray::fromStdString(state_.Reader.DataDir));
    chartsPage_->ShowNoYearFiles(dataDir);
    mapPage_->ShowNoYearFiles(dataDir);
}

// The charts keep what they need of each year a command reads.
void Tmainform::YearRead(std::int32_t year, const YearGridArray& grid) {
    yearsRead_ = true;
    chartsPage_->YearRead(year, grid, SpinValue(Spin::StartYear), SpinValue(Spin::Latitude),
                          SpinValue(Spin::Longitude));
}

void Tmainform::CellYearRead(std::int32_t year, const CellPlace& cell, const CellDoses& doses) {
    yearsRead_ = true;
    chartsPage_->CellYearRead(year, state_.Reader.OtherGrid->MonthsHeld(year), doses, SpinValue(Spin::StartYear),
                              cell.Lat, cell.Lon);
}

void Tmainform::StatisticsShown(const StatisticsRecord&) { statisticsShown_ = true; }

const PolarNightDays* Tmainform::PolarNightForMap() {
    const DoseSource source = state_.Reader.Source();
    const PolarNightKey key{source.DataDir, source.Netcdf};
    if (!polarNight_ || polarNight_->first != key) {
        // Every year of the data set witnesses; a missing year file says nothing.
        try {
            polarNight_.emplace(key, ReadPolarNight({source}, SourceYears(source), analysisRules_));
        } catch (const std::exception&) {
            // A year file the reader refuses: the map shows no polar night,
            // and the command that reads that year says why.
            polarNight_.emplace(key, PolarNightDays{});
        }
    }
    return &polarNight_->second;
}

void Tmainform::RefreshChartsAndMap() {
    if (statisticsShown_) chartsPage_->ShowStatistics(state_.Statistics, Label6->text());
    // On a grid of its own the fields count rows and columns, and its map is
    // a page of its own.
    if (state_.Reader.OtherGrid) return ShowGridChoice();
    const int year = SpinValue(Spin::StartYear), lat = SpinValue(Spin::Latitude), lon = SpinValue(Spin::Longitude);
    if (!IsGridCell(lat, lon)) return;  // a value still being typed
    const int month = SpinValue(Spin::StartMonth), day = SpinValue(Spin::StartDay);
    const YearGridArray& grid = state_.Reader.Grid();
    const bool gridHoldsStartYear = state_.Reader.GridYear == year;
    chartsPage_->FollowChoice(year, SpinValue(Spin::EndYear), month, day, lat, lon,
                              gridHoldsStartYear ? &grid : nullptr);
    const YearGridArray* mapYear = gridHoldsStartYear ? &grid : yearsRead_ ? StartYearForMap(year) : nullptr;
    if (mapYear)
        mapPage_->ShowDay(*mapYear, year, month, day, lat, lon, HasYear(state_.Reader.Source(), year),
                          PolarNightForMap());
}

void Tmainform::ShowGridChoice() {
    const OtherGridYears& grid = *state_.Reader.OtherGrid;
    const FieldRanges ranges = FieldRangesOf(state_.Reader.Source());
    const int day = SpinValue(Spin::StartDay), month = SpinValue(Spin::StartMonth), year = SpinValue(Spin::StartYear);
    for (const Spin spin : {Spin::StartDay, Spin::StartMonth, Spin::StartYear, Spin::Latitude, Spin::Longitude})
        if (!InRange(spin, SpinValue(spin), ranges)) return;  // a value still being typed
    const CellPlace cell = ChosenCell(state_.Reader.Source(), *this);
    chartsPage_->FollowCellChoice(year, SpinValue(Spin::EndYear), month, day, cell.Lat, cell.Lon, nullptr);
    // A day of a global grid is megabytes: read again only for another day.
    const ShownGridDay shown{&grid, year, month, day};
    if (shownGridDay_ == shown) return gridMapPage_->MarkCell(cell.Row, cell.Column);
    try {
        gridMapPage_->ShowDay(grid.Grid(), grid.DayDoses(year, month, day), year, month, day, cell.Row, cell.Column);
        shownGridDay_ = shown;
    } catch (const std::exception&) {
        // A day that cannot be read leaves the map as it was; the table's read says why.
    }
}

const YearGridArray* Tmainform::StartYearForMap(int year) {
    if (!mapReader_) mapReader_ = std::make_unique<YearReader>();
    YearReader& reader = *mapReader_;
    if (reader.DataDir == state_.Reader.DataDir && reader.Netcdf == state_.Reader.Netcdf && reader.GridYear == year)
        return &reader.Grid();
    reader.DataDir = state_.Reader.DataDir;
    reader.Netcdf = state_.Reader.Netcdf;
    try {
        ReadYearFile(reader, year, [](int) {});
    } catch (const std::exception&) {
        return nullptr;  // a file that cannot be read in full leaves the map as it was
    }
    return &reader.Grid();
}

void Tmainform::PrepareTrendMap(YearSpan span) {
    mapPage_->SetFieldKind(FieldKind::Trend);
    fieldPictureName_ = ProposeTrendPictureName(span);
}

void Tmainform::PrepareCompareMap(YearSpan a, YearSpan b) {
    mapPage_->SetFieldKind(FieldKind::Change);
    fieldPictureName_ = ProposeComparePictureName(a, b);
}

std::string Tmainform::MapPictureName() const {
    if (mapPage_->ShowsField()) return fieldPictureName_;
    if (const std::optional<Region> region = mapPage_->ShownRegion()) return ProposeRegionPictureName(*this, *region);
    return ProposeMapPictureName(*this);
}

void Tmainform::SavePictureAs(const Picture& picture, const std::string& name) {
    const std::optional<QString> path = options_.AskPicturePath(WorkFolderPath(), QString::fromStdString(name));
    // The dialog's pixels must not stay in the window while the file is written.
    ClearAfterDialog();
    if (!path) return;
    const qreal scale = 2 * devicePixelRatioF();  // twice the screen's resolution
    if (const QString error = SavePicture(picture, *path, scale); !error.isEmpty()) options_.ShowError(error);
}

}  // namespace cie
