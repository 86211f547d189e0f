// SPDX-License-Identifier: GPL-3.0-or-later
// What the Region page and the maps show, saved through the writers of cie:
// the same bytes as those writers give for the same read, names built like
// the exports', the format by the suffix.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cctype>
#include <ctime>
#include <sstream>

#include "app/map_page.h"
#include "app/region_page.h"
#include "tests/climate/netcdf_reader.h"
#include "viewer/analysis_files.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// What `write` puts into a CSV target on a stream.
std::string CsvOf(const std::function<void(OutputTarget&)>& write) {
    // The target writes to a stream in memory, so no file is involved. Commit comes before the
    // text is taken, so the string is read only from a finished target.
    std::ostringstream out;
    OutputTarget target(kStandardOutputName, OutputFormat::Csv, &out);
    write(target);
    target.Commit();
    return out.str();
}

// The values given for the three years rise by 1.0 a year, so the tests work on data that differs
// from year to year. Each test saves through the window and compares with what the writers give
// for a separate read of the same folder.
class SaveResultsTest : public WindowTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the year files go under its start_ folder.
        WindowTest::SetUp();
        PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
        PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
        PutFile(start_ / "data" / "1960.txt", YearAt50N(1960, "3.5"));
    }
    bool Enabled(const char* name) const { return Find<QPushButton>(name)->isEnabled(); }
    std::string DataDir() const { return (start_ / "data").string(); }
};

TEST_F(SaveResultsTest, TheTrendTableOfEveryCellIsCiesTrendFile) {
    Open();
    // Just the last year is typed; the first year keeps its starting value of 1958, which gives
    // the span 1958-1960 in the proposed name.
    TypeInto("SERto", "1960");
    EXPECT_FALSE(Enabled("BtnSaveTrends")) << "nothing to save yet";
    Click("BtnTrendMap");
    ASSERT_TRUE(Enabled("BtnSaveTrends"));
    saveAnswer_ = (home_ / "trends.csv").string();
    Click("BtnSaveTrends");
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].ProposedName, "Trend_1958-1960.csv");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    const YearSpan span{1958, 1960};
    // The expected bytes come from a fresh read with the semicolon, the separator in force when
    // the window starts.
    const std::string expected = CsvOf([&](OutputTarget& t) {
        SaveGridTrends(t, ReadGridTrends({DataDir()}, span, ClimateRules{}), span, ClimateRules{}, ";");
    });
    EXPECT_EQ(FileBytes(home_ / "trends.csv"), expected);
    // Two empty results would also be equal, so this makes sure that the expected text holds data.
    EXPECT_NE(expected.find("1958"), std::string::npos);
}

TEST_F(SaveResultsTest, TheChangeFieldIsCsvOrNetcdfByItsSuffixAndAnyOtherNameIsRefused) {
    Open();
    // A period of a single year is typed as a range too, and keeps that form in the proposed file
    // name.
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1960");
    Click("BtnCompareMap");
    ASSERT_TRUE(Enabled("BtnSaveChanges"));
    saveAnswer_ = (home_ / "change.csv").string();
    Click("BtnSaveChanges");
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].ProposedName, "Compare_1958-1958_1959-1960.csv");
    const YearSpan a{1958, 1958}, b{1959, 1960};
    const std::string expected = CsvOf([&](OutputTarget& t) {
        SavePeriodComparison(t, ReadPeriodComparison({DataDir()}, a, b, ClimateRules{}), a, b, ClimateRules{}, ";",
                             FileDescription{});
    });
    EXPECT_EQ(FileBytes(home_ / "change.csv"), expected);

    // Nothing is compared again between the three saves; the same result is written under each new
    // name.
    saveAnswer_ = (home_ / "change.nc").string();
    Click("BtnSaveChanges");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    const std::string nc = FileBytes(home_ / "change.nc");
    // A file shorter than four bytes could not hold either signature tested next.
    ASSERT_GE(nc.size(), 4u);
    // The classic NetCDF formats begin with CDF, and NetCDF-4 files with the HDF5 signature. The
    // hex escape ends before the H, which is no hex digit.
    EXPECT_TRUE(nc.starts_with("CDF") || nc.starts_with("\x89HDF")) << "a NetCDF file";

    saveAnswer_ = (home_ / "change.txt").string();
    Click("BtnSaveChanges");
    // The two saves before left no error, so the single one counted here belongs to the .txt name.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("change.txt"), std::string::npos) << errors_[0];
    EXPECT_FALSE(fs::exists(home_ / "change.txt"));
}

TEST_F(SaveResultsTest, TheSavedChangeFieldIsStampedAsCieStampsItsFiles) {
    Open();
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1960");
    Click("BtnCompareMap");
    saveAnswer_ = (home_ / "change.nc").string();
    // The clock is read on both sides of the save. The stamp has whole seconds, so the bounds
    // checked below include equality: a save within one second gives three equal times.
    const std::time_t before = std::time(nullptr);
    Click("BtnSaveChanges");
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    NcReader nc((home_ / "change.nc").string());
    ASSERT_TRUE(nc.IsOpen());
    const std::string history = nc.Text(nullptr, "history");
    // As cie's: a UTC time in ISO 8601 ("9" for a digit), what wrote the
    // file, and the version.
    const std::string stamp = "9999-99-99T99:99:99Z";
    // The history must be longer than the stamp, which keeps every index of the loop in range and
    // leaves text for the check after it.
    ASSERT_GT(history.size(), stamp.size()) << history;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        ASSERT_TRUE(stamp[i] == '9' ? std::isdigit(static_cast<unsigned char>(history[i])) != 0
                                    : history[i] == stamp[i])
            << history;
    // The later period is named first, and the period 1958-1958 is shortened to its one year.
    EXPECT_EQ(history.substr(stamp.size()), " cie-viewer: the compare map of 1959-1960 with 1958 (cie 1.0)");
    std::tm utc{};
    // Parsing stops after the Z, so the text that follows the stamp does no harm; a null result
    // would mean that the time did not match.
    ASSERT_NE(strptime(history.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc), nullptr) << history;
    // timegm takes the fields as UTC, where mktime would shift them by the local time zone of the
    // machine.
    const std::time_t written = timegm(&utc);
    EXPECT_GE(written, before) << history << ": the time of the save, in UTC";
    EXPECT_LE(written, after) << history;
}

TEST_F(SaveResultsTest, TheRegionsTableAndDailySeriesAreCiesRegionFiles) {
    Open();
    TypeInto("SERto", "1960");
    auto* page = Find<RegionPage>("TabSheetRegion");
    // The region is one row at 50 north from 5 west to 5 east, which the proposed names write as
    // -5E50N_5E50N.
    const Region region{50, 50, -5, 5};
    page->SetRegion(region);
    // Choosing a region is not enough to save; the statistics must have been calculated first.
    EXPECT_FALSE(Enabled("BtnSaveRegionStats"));
    Click("BtnRegionStats");
    ASSERT_TRUE(Enabled("BtnSaveRegionStats"));
    ASSERT_TRUE(Enabled("BtnSaveRegionDaily"));
    // The separator is changed after the calculation, and both files still get the comma: it is
    // taken at the save, not when the table was made.
    Find<QRadioButton>("RadioButton1")->click();  // the window's comma separator
    saveAnswer_ = (home_ / "stats.csv").string();
    Click("BtnSaveRegionStats");
    saveAnswer_ = (home_ / "daily.csv").string();
    Click("BtnSaveRegionDaily");
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[0].ProposedName, "Region_stats_-5E50N_5E50N_1958-1960.csv");
    EXPECT_EQ(dialogs_[1].ProposedName, "Region_daily_-5E50N_5E50N_1958-1960.csv");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    const YearSpan span{1958, 1960};
    // One read serves both expected files: the normals are derived from it, and the daily series
    // is written from it directly.
    const RegionClimate climate = ReadRegionClimate({DataDir()}, region, span, ClimateRules{});
    EXPECT_EQ(FileBytes(home_ / "stats.csv"), CsvOf([&](OutputTarget& t) {
                  SavePlaceNormals(t, RegionNormals(climate, ClimateRules{}), PlaceText(region), span, ClimateRules{},
                                   ",");
              }));
    EXPECT_EQ(FileBytes(home_ / "daily.csv"),
              CsvOf([&](OutputTarget& t) { SaveRegionDays(t, climate, PlaceText(region), ClimateRules{}, ","); }));

    // An empty answer stands for a cancelled dialog. The dialog itself is still counted, hence
    // three below.
    saveAnswer_.reset();
    Click("BtnSaveRegionDaily");
    EXPECT_EQ(dialogs_.size(), 3u);
    EXPECT_TRUE(errors_.empty()) << "a cancelled dialog saves nothing and says nothing";
}

}  // namespace
}  // namespace cie::test
