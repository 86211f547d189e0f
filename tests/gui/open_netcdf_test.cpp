// SPDX-License-Identifier: GPL-3.0-or-later
// "Open NetCDF data...": a NetCDF file of daily doses takes the place of the
// year files, and the table shows its doses; a file that is no such data
// changes nothing and says why.
#include <QTabWidget>
#include <QTableWidget>
#include <tuple>

#include <QApplication>
#include <QChart>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "app/charts_page.h"
#include "app/grid_map_page.h"

#include "../netcdf_source/cf_fixture.h"
#include "export/netcdf/file_description.h"
#include "io/output_target.h"
#include "text/number_format.h"
#include "viewer/analysis_files.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// A NetCDF file of 1958 written from year files of its own, whose January
// at 50 N holds d + 7.5 on day d (the start folder's holds d + 0.5).
fs::path WriteOtherJanuary(const fs::path& root, int year = 1958) {
    const fs::path data = root / "other";
    PutFile(data / (std::to_string(year) + ".txt"), JanuaryAt50N(year, 7));
    const fs::path file = root / "other.nc";
    OutputTarget target(file.string(), OutputFormat::Netcdf);
    SaveDailyDoses(target, {data.string()}, {year, year}, {});
    target.Commit();
    return file;
}

TEST_F(WindowTest, OpenNetcdfDataShowsTheFilesDosesInTheTable) {
    const fs::path file = WriteOtherJanuary(root_);
    Open();
    Click("BitBtn2");
    EXPECT_EQ(Text("StaticText1"), "1.50000");
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_EQ(netcdfDialogs_.size(), 1u);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Text("StaticText1"), "8.50000");
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(1, 4)->text().trimmed().toStdString(), "38.50000");  // January's maximum
    // Read years goes on reading it: 1959 is not in the file, so only 1958 counts.
    Click("BitBtn3");
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(1, 4)->text().trimmed().toStdString(), "38.50000");
}

TEST_F(WindowTest, OpenNetcdfDataCancelledOrRefusedKeepsTheYearFiles) {
    PutFile(root_ / "not.nc", "1958 1 1 50.0 1.0\n");
    Open();
    Click("BitBtn2");
    Click("OpenNetcdfData");  // cancelled
    EXPECT_TRUE(errors_.empty());
    netcdfAnswer_ = QString::fromStdString((root_ / "not.nc").string());
    Click("OpenNetcdfData");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_.front().find("not.nc"), std::string::npos) << errors_.front();
    Click("BitBtn2");
    EXPECT_EQ(Text("StaticText1"), "1.50000");
    EXPECT_EQ(window_->State().Reader.Netcdf, nullptr);
}

TEST_F(WindowTest, OpenNetcdfDataTakesAwayTheNoYearFilesNoteAndNamesTheFileUnderTheMapAndCharts) {
    const fs::path file = WriteOtherJanuary(root_);
    fs::remove_all(start_ / "data");
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    for (const auto& [page, line] :
         {std::pair{"TabSheetCharts", "ChartsSource"}, std::pair{"TabSheetMap", "MapSource"}}) {
        const QWidget* shown = Find<QWidget>(page);
        EXPECT_FALSE(shown->findChild<QLabel*>("NoYearFiles")->isVisibleTo(shown)) << page;
        EXPECT_EQ(Text(line),
                  "Data: other.nc, variable dose (kJ m-2), read as daily erythemal UV doses in kJ/m2; "
                  "grid 1\u00b0, 31-80 N, 25 W-35 E; 1958-1958")
            << page;
    }
}

TEST_F(WindowTest, TheYearFieldsRunOverTheYearsOfTheDataSetOpened) {
    const fs::path file = WriteOtherJanuary(root_, 2005);
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    for (const char* name : {"SERfrom", "SERto"}) {
        EXPECT_EQ(Spin(name)->Minimum(), 2005) << name;
        EXPECT_EQ(Spin(name)->Maximum(), 2005) << name;
        EXPECT_EQ(Spin(name)->Value(), 2005) << name;
    }
    EXPECT_EQ(Text("StaticText1"), "8.50000") << "2005's first day, read as the start year changed";
    Click("BitBtn3");
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(1, 4)->text().trimmed().toStdString(), "38.50000");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    for (const char* page : {"TabSheetCharts", "TabSheetMap"}) {
        const QWidget* shown = Find<QWidget>(page);
        EXPECT_FALSE(shown->findChild<QLabel*>("NoYearFiles")->isVisibleTo(shown)) << page;
    }
}

// A grid of its own, half-degree centres 40.25..41.25 N, 10.5..9 W, over
// `days` days from 1 January 2000.
fs::path WriteOtherGrid(const fs::path& root, int days = 40) {
    CfFixture f;
    f.Lats = {40.25, 40.75, 41.25};
    f.Lons = {-10.5, -10, -9.5, -9};
    f.Times.clear();
    for (int day = 0; day < days; ++day) f.Times.push_back(day);
    const fs::path file = root / "half.nc";
    WriteCfFixture(f, file);
    return file;
}

std::string DoseText(std::size_t day, double lat, double lon) {
    return FormatDose(static_cast<double>(static_cast<float>(FixtureDose(day, lat, lon))));
}

TEST_F(WindowTest, OnAGridOfItsOwnTheCellFieldsShowItsCentresAndTheTableReadsThem) {
    const fs::path file = WriteOtherGrid(root_);
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    // The start cell is the one nearest to 50 N 0 E.
    EXPECT_EQ(Text("SElat"), "41.25");
    EXPECT_EQ(Text("SElon"), "-9");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 2000  Geographic coordinates: 41.25 N -9 E");
    EXPECT_EQ(Text("StaticText1"), DoseText(0, 41.25, -9));
    // A step moves one centre; a typed place names the nearest.
    Spin("SElat")->stepBy(-1);
    EXPECT_EQ(Text("SElat"), "40.75");
    EXPECT_EQ(Text("StaticText1"), DoseText(0, 40.75, -9));
    TypeInto("SElon", "-10.1");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 2000  Geographic coordinates: 40.75 N -10 E");
    TypeInto("SEDfrom", "9");
    TypeInto("SEMfrom", "2");
    EXPECT_EQ(Text("StaticText1"), DoseText(39, 40.75, -10));
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(2, 4)->text().trimmed().toStdString(), DoseText(39, 40.75, -10))
        << "February's maximum";
    // Off the grid nothing runs until the field is left, which brings it to the nearer end cell.
    TypeInto("SElat", "45");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 2000  Geographic coordinates: 40.75 N -10 E");
    Spin("SEDfrom")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Text("SElat"), "41.25");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 2000  Geographic coordinates: 41.25 N -10 E");
    // The export names the cell by its centre.
    saveAnswer_ = (home_ / "daily.csv").string();
    Click("BitBtn6");
    ASSERT_FALSE(dialogs_.empty());
    EXPECT_EQ(dialogs_.back().ProposedName, "Daily_sums_9_2_2000-31_12_2000_-10E41.25N.csv");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    const std::string daily = FileBytes(home_ / "daily.csv");
    EXPECT_EQ(daily.substr(0, daily.find('\r')), "Daily sums -10\xB0 [E]41.25\xB0 [N] CIE dose [kJ/m2]");
}

TEST_F(WindowTest, OnAGridOfItsOwnItsMapTakesTheMapPagesPlaceAndAClickChoosesACell) {
    const fs::path file = WriteOtherGrid(root_);
    Open();
    auto* tabs = Find<QTabWidget>("PageControl1");
    auto* yearMap = Find<QWidget>("TabSheetMap");
    auto* gridMap = Find<GridMapPage>("TabSheetGridMap");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(yearMap)));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(gridMap)));
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(yearMap)));
    ASSERT_TRUE(tabs->isTabVisible(tabs->indexOf(gridMap)));
    tabs->setCurrentWidget(gridMap);
    ASSERT_TRUE(gridMap->Loaded());
    EXPECT_EQ(gridMap->Title().toStdString(), "Daily erythemal dose on 1 January 2000");
    const DegreeBox extent = gridMap->Extent();
    EXPECT_EQ(std::tuple(extent.West, extent.East, extent.South, extent.North), std::tuple(-10.75, -8.75, 40.0, 41.5));
    // Equal degrees both ways: 2 degrees wide, 1.5 high.
    const QRect box = gridMap->MapBox();
    EXPECT_NEAR(static_cast<double>(box.width()) / box.height(), 2.0 / 1.5, 0.02);
    // The doses rise to the north-east: the corners differ.
    EXPECT_NE(gridMap->ColourOf(0, 0), gridMap->ColourOf(2, 3));
    // A click on the south-west quarter's cell chooses it; the table reads it.
    const QPoint southWest(box.left() + box.width() / 8, box.bottom() - box.height() / 6);
    EXPECT_EQ(gridMap->CellAt(southWest), std::optional(std::pair<std::size_t, std::size_t>{0, 0}));
    QTest::mouseClick(gridMap, Qt::LeftButton, {}, southWest);
    EXPECT_EQ(Text("SElat"), "40.25");
    EXPECT_EQ(Text("SElon"), "-10.5");
    EXPECT_EQ(Text("StaticText1"), DoseText(0, 40.25, -10.5));
    EXPECT_EQ(gridMap->ToolTipAt(southWest).toStdString(),
              "40.25\u00b0N 10.5\u00b0W: " + DoseText(0, 40.25, -10.5) + " kJ/m2");
    // A day the data set lacks: every cell without a dose, said in the title.
    TypeInto("SEMfrom", "3");
    EXPECT_EQ(gridMap->Title().toStdString(), "Daily erythemal dose on 1 March 2000 (no such day in the data set)");
    // Back on the year files the year files' map is the page again.
    netcdfAnswer_ = QString::fromStdString(WriteOtherJanuary(root_).string());
    Click("OpenNetcdfData");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(yearMap)));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(gridMap)));
    EXPECT_EQ(tabs->currentWidget(), yearMap);
}

TEST_F(WindowTest, OnAGridOfItsOwnTheTrendAndCompareMapsAreDrawnOnItsMapAndSavedWithItsCentres) {
    const fs::path file = WriteOtherGrid(root_, 366 + 365 + 365);  // 2000-2002
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    Click("BtnTrendMap");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    auto* gridMap = Find<GridMapPage>("TabSheetGridMap");
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentWidget(), gridMap);
    ASSERT_TRUE(gridMap->ShowsField());
    EXPECT_EQ(gridMap->Title().left(32).toStdString(), "Trend of the annual sum 2000-200");
    // The fixture's doses rise by half a kJ/m2 a day: every cell's trend is the same rise.
    const QRect box = gridMap->MapBox();
    const std::string tip = gridMap->ToolTipAt(box.center()).toStdString();
    EXPECT_NE(tip.find("kJ/m2 per decade"), std::string::npos) << tip;
    EXPECT_EQ(gridMap->ColourOf(0, 0), gridMap->ColourOf(2, 3));
    saveAnswer_ = (home_ / "trends.csv").string();
    Click("BtnSaveTrends");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    const std::string saved = FileBytes(home_ / "trends.csv");
    EXPECT_NE(saved.find("\n40.25"), std::string::npos) << saved.substr(0, 400);
    EXPECT_NE(saved.find("-10.5"), std::string::npos);
    // Another cell of the same day draws the day's doses again, without a new read of it.
    Spin("SElon")->stepBy(-1);
    EXPECT_FALSE(gridMap->ShowsField());
    EXPECT_EQ(gridMap->Title().toStdString(), "Daily erythemal dose on 1 January 2000");
    Click("BtnTrendMap");
    ASSERT_TRUE(gridMap->ShowsField());
    // A change of day draws the doses again.
    TypeInto("SEDfrom", "2");
    EXPECT_FALSE(gridMap->ShowsField());
    EXPECT_EQ(gridMap->Title().toStdString(), "Daily erythemal dose on 2 January 2000");

    // The compare map likewise, its field saved on the grid's own coordinates.
    Find<QLineEdit>("EditPeriodA")->setText("2000-2000");
    Find<QLineEdit>("EditPeriodB")->setText("2001-2002");
    Click("BtnCompareMap");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    ASSERT_TRUE(gridMap->ShowsField());
    EXPECT_EQ(gridMap->Title().left(46).toStdString(), "Change of the normal annual sum, 2001-2002 min");
    EXPECT_NE(gridMap->ToolTipAt(box.center()).toStdString().find(" kJ/m2"), std::string::npos);
    saveAnswer_ = (home_ / "change.csv").string();
    Click("BtnSaveChanges");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    const std::string change = FileBytes(home_ / "change.csv");
    EXPECT_NE(change.find("\n40.25"), std::string::npos) << change.substr(0, 400);
}

TEST_F(WindowTest, OnAGridOfItsOwnTheChartsFollowTheCellByItsCentre) {
    const fs::path file = WriteOtherGrid(root_, 366 + 365 + 365);  // 2000-2002
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    Click("BitBtn3");  // Read years
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    const auto* charts = Find<ChartsPage>("TabSheetCharts");
    for (const ChartKind kind : kChartKinds) EXPECT_TRUE(charts->HasData(kind)) << static_cast<int>(kind);
    EXPECT_EQ(charts->Chart(ChartKind::DailyDoses)->title().toStdString(),
              "Daily doses 2000 at 41.25 N -9 E, marked: 1 January");
    EXPECT_EQ(charts->Chart(ChartKind::AnnualSums)->title().left(37).toStdString(),
              "Annual sums 2000-2002 at 41.25 N -9 E");
    // Another cell: Read year reads its start year, which the charts show of it alone.
    Spin("SElat")->stepBy(-1);
    EXPECT_EQ(charts->Chart(ChartKind::DailyDoses)->title().toStdString(),
              "Daily doses 2000 at 40.75 N -9 E, marked: 1 January");
    EXPECT_EQ(charts->Chart(ChartKind::AnnualSums)->title().toStdString(), "Annual sum 2000 at 40.75 N -9 E");
}

TEST_F(WindowTest, OnAGridOfItsOwnADragChoosesABoxOfWholeDegreesWhoseCentresMakeTheRegion) {
    const fs::path file = WriteOtherGrid(root_, 366 + 365 + 365);  // 2000-2002
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    auto* gridMap = Find<GridMapPage>("TabSheetGridMap");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(gridMap);
    // From the south-west cell (40.25 N 10.5 W) to the one of 40.75 N 9 W:
    // the nearest whole degrees make the box 40..41 N, 11..9 W, whose
    // centres are those of 40.25 and 40.75 N at every longitude.
    const QRect box = gridMap->MapBox();
    const auto at = [&](double lat, double lon) {
        return QPoint(box.left() + static_cast<int>((lon + 10.75) / 2 * box.width()),
                      box.top() + static_cast<int>((41.5 - lat) / 1.5 * box.height()));
    };
    const QPoint from = at(40.1, -10.7), to = at(40.9, -9.1);
    QTest::mousePress(gridMap, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), gridMap->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(gridMap, &move);
    QTest::mouseRelease(gridMap, Qt::LeftButton, {}, to);
    ASSERT_TRUE(gridMap->ShownRegion().has_value());
    EXPECT_EQ(*gridMap->ShownRegion(), (Region{40, 41, -11, -9}));
    EXPECT_EQ(Text("SElat"), "41.25") << "a drag is no click: the cell stays";
    EXPECT_EQ(Text("LabelRegion"), "Region 40..41 N, -11..-9 E (cells weighted by cos(latitude))");
    Click("BtnRegionStats");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    const auto* table = Find<QTableWidget>("RegionGrid");
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "3") << "three complete Januaries";
    // The region's daily dose: the cos(latitude)-weighted mean of its 8 cells.
    double januaries = 0;
    for (const std::size_t first : {std::size_t{0}, std::size_t{366}, std::size_t{731}})
        for (std::size_t day = first; day < first + 31; ++day) {
            double sum = 0, weights = 0;
            for (const double lat : {40.25, 40.75})
                for (const double lon : {-10.5, -10.0, -9.5, -9.0}) {
                    const double w = std::cos(lat * std::acos(-1.0) / 180);
                    sum += w * static_cast<double>(static_cast<float>(FixtureDose(day, lat, lon)));
                    weights += w;
                }
            januaries += sum / weights;
        }
    EXPECT_NEAR(std::stod(table->item(0, 1)->text().toStdString()), januaries / 3, 1e-4);
    // A box that holds no centre chooses nothing.
    QTest::mousePress(gridMap, Qt::LeftButton, {}, at(41.45, -10.7));
    QTest::mouseRelease(gridMap, Qt::LeftButton, {}, at(41.45, -10.1));
    EXPECT_FALSE(gridMap->ShownRegion().has_value());
    EXPECT_FALSE(Find<QPushButton>("BtnRegionStats")->isEnabled());
}

TEST_F(WindowTest, BackOnTheYearFilesTheCellFieldsHoldWholeDegreesAgain) {
    const fs::path file = WriteOtherGrid(root_);
    Open();
    netcdfAnswer_ = QString::fromStdString(file.string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    netcdfAnswer_ = QString::fromStdString(WriteOtherJanuary(root_).string());
    Click("OpenNetcdfData");
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Text("SElat"), "50");
    EXPECT_EQ(Text("SElon"), "0");
    EXPECT_EQ(Spin("SElat")->Maximum(), 80);
    EXPECT_EQ(Text("StaticText1"), "8.50000");
}

}  // namespace
}  // namespace cie::test
