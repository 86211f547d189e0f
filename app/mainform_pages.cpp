// The pages "Charts" and "Map" beside "Daily sums": they show what the
// commands left in memory and add nothing to the commands themselves.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

#include "app/charts_page.h"
#include "app/mainform.h"
#include "app/map_page.h"
#include "app/picture_names.h"
#include "app/spin_edit.h"
#include "engine/process_state.h"
#include "engine/year_file.h"
#include "engine/year_grid.h"

namespace cie {

void Tmainform::BuildChartsAndMap() {
    chartsPage_ = new ChartsPage();
    PageControl1->addTab(chartsPage_, QStringLiteral("Charts"));
    mapPage_ = new MapPage();
    PageControl1->addTab(mapPage_, QStringLiteral("Map"));
    // A click on a cell sets the location, which runs Read year like any change.
    connect(mapPage_, &MapPage::savePictureRequested, this,
            [this] { SavePictureAs(mapPage_->MapPicture(), ProposeMapPictureName(*this)); });
    connect(chartsPage_, &ChartsPage::savePictureRequested, this, [this](ChartKind kind) {
        SavePictureAs(chartsPage_->ChartPicture(kind), ProposeChartPictureName(*this, kind));
    });
    connect(mapPage_, &MapPage::cellClicked, this, [this](int lat, int lon) {
        for (const auto& [spin, value] : {std::pair{Spin::SElat, lat}, std::pair{Spin::SElon, lon}}) {
            SpinEdit* edit = spins_[static_cast<std::size_t>(spin)];
            if (edit->Value() != value) edit->SetValue(value);
        }
    });
}

void Tmainform::YearRead(std::int32_t year) {
    const int lat = SpinValue(Spin::SElat), lon = SpinValue(Spin::SElon);
    if (!IsGridCell(lat, lon)) return;
    const CellYearDoses doses = CellYearFromGrid(YearGrid, lat, lon);
    if (year == SpinValue(Spin::SERfrom)) startYearCell_ = StartYearCell{year, lat, lon, doses};
    if (annualCell_ != std::pair{lat, lon}) annualSums_.clear();
    annualCell_ = {lat, lon};
    if (const auto sum = AnnualSumOf(year, doses)) annualSums_[year] = *sum;
    else annualSums_.erase(year);
}

void Tmainform::RefreshChartsAndMap() {
    if (statisticsShown_) chartsPage_->ShowStatistics(State.Statistics, Label6->text());
    const int year = SpinValue(Spin::SERfrom), lat = SpinValue(Spin::SElat), lon = SpinValue(Spin::SElon);
    if (!IsGridCell(lat, lon)) return;  // a value still being typed
    const int month = SpinValue(Spin::SEMfrom), day = SpinValue(Spin::SEDfrom);
    if (annualCell_ == std::pair{lat, lon}) {
        std::vector<AnnualSum> sums;
        for (const auto& [y, sum] : annualSums_) sums.push_back({y, sum});
        chartsPage_->ShowAnnualSums(year, SpinValue(Spin::SERto), lat, lon, sums);
    }
    const bool gridHoldsStartYear = State.GridYear == year;
    if (gridHoldsStartYear) startYearCell_ = StartYearCell{year, lat, lon, CellYearFromGrid(YearGrid, lat, lon)};
    // Redrawn only when it changes: most commands (a change of end year, of
    // day) leave the start year's doses at the cell as they were.
    if (startYearCell_ && startYearCell_->year == year && startYearCell_->lat == lat && startYearCell_->lon == lon &&
        (startYearCell_ != shownDailyDoses_ || shownMark_ != std::pair{month, day})) {
        chartsPage_->ShowDailyDoses(year, lat, lon, startYearCell_->doses, month, day);
        shownDailyDoses_ = startYearCell_;
        shownMark_ = {month, day};
    }
    if (gridHoldsStartYear) {
        const bool fileFound = QFileInfo::exists(QFile::decodeName(YearFilePath(State.DataDir, year).c_str()));
        mapPage_->ShowDay(YearGrid, year, month, day, lat, lon, fileFound);
    }
}

void Tmainform::SavePictureAs(const Picture& picture, const std::string& name) {
    const std::optional<QString> path = options_.askPicturePath(WorkFolderPath(), QString::fromStdString(name));
    // The dialog's pixels must not stay in the window while the file is written.
    RepaintNow();
    if (!path) return;
    const qreal scale = 2 * devicePixelRatioF();  // twice the screen's resolution
    if (const QString error = SavePicture(picture, *path, scale); !error.isEmpty()) options_.showError(error);
}

}  // namespace cie
