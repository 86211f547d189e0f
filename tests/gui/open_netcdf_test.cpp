// SPDX-License-Identifier: GPL-3.0-or-later
// "Open NetCDF data...": a NetCDF file of daily doses takes the place of the
// year files, and the table shows its doses; a file that is no such data
// changes nothing and says why.
#include <QTableWidget>

#include "export/netcdf/file_description.h"
#include "io/output_target.h"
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

}  // namespace
}  // namespace cie::test
