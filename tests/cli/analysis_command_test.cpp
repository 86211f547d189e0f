// SPDX-License-Identifier: GPL-3.0-or-later
// The region, trend and comparison subcommands of `cie`, run in-process:
// arguments in, standard output, error text, files and exit status out.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "cli/run.h"
#include "support/files.h"
#include "support/year_data.h"

namespace cie {
namespace {

struct Result {
    int Status = -1;
    std::string Out, Err;
};

template <typename T>
std::string Shortest(T x) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalysisCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::FreshFolder(std::string("analysis_") + info->name());
        data_ = (dir_ / "data").string();
        std::filesystem::create_directory(data_);
        // 1958-1-1: two cells of the region; 1958-1-2: one (the other 0); 1959-1-1: one.
        test::YearData().Dose(1, 1, 50, 0, "2").Dose(1, 1, 51, 0, "4").Dose(1, 2, 50, 0, "1").WriteTo(data_, 1958);
        test::YearData().Dose(1, 1, 50, 0, "3").Dose(7, 1, 50, 0, "10").WriteTo(data_, 1959);
    }
    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data_});
        std::ostringstream out, err;
        Result r;
        r.Status = cli::RunCie(args, out, err, nullptr);
        r.Out = out.str();
        r.Err = err.str();
        return r;
    }
    std::filesystem::path dir_;
    std::string data_;
};

// The mean of 1958-1-1 over 50..51 N at 0 E, weighted by cos(latitude).
float FirstDayMean() {
    const double w50 = std::cos(50 * std::numbers::pi / 180), w51 = std::cos(51 * std::numbers::pi / 180);
    return static_cast<float>((2 * w50 + 4 * w51) / (w50 + w51));
}

TEST_F(AnalysisCommandTest, RegionStatsFollowTheCellRulesOnTheAreaWeightedMean) {
    const Result r = Run({"--region", "50..51,0..0", "region-stats", "show", "--years", "1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const float d1 = FirstDayMean();
    EXPECT_NEAR(d1, 2.98941, 1e-5);
    const double sum = static_cast<double>(d1) + 1.0 + 3.0;
    const std::string jan = Shortest(sum / 2) + "," + Shortest(static_cast<float>(sum / 3)) + ",1,3";
    std::string want = "month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum\n1," + jan + "\n";
    for (int m = 2; m <= 12; ++m) want += m == 7 ? "7,10,10,10,10\n" : std::to_string(m) + ",,,,\n";
    want += "YEAR," + Shortest((sum + 10) / 2) + "," + Shortest(static_cast<float>((sum + 10) / 4)) + ",1,10\n";
    EXPECT_EQ(r.Out, want);
}

TEST_F(AnalysisCommandTest, RegionDailyListsEveryDayWithEmptyFieldsForNoDose) {
    const std::string file = (dir_ / "daily.csv").string();
    const Result r = Run({"region-daily", file, "--region=50..51,0..0", "--years=1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    const std::string text = ReadFile(file);
    EXPECT_TRUE(
        text.starts_with("year,month,day,dose\n1958,1,1," + Shortest(FirstDayMean()) + "\n1958,1,2,1\n1958,1,3,\n"))
        << text.substr(0, 80);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 365 + 365);
    EXPECT_NE(text.find("\n1959,7,1,10\n"), std::string::npos);
}

TEST_F(AnalysisCommandTest, TrendOfACellHasARowPerMonthAndTheYear) {
    const Result r = Run({"--lat", "50", "--lon", "0", "trend", "-", "--years", "1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // January: 3 in 1958, 3 in 1959: flat over two years; July only in 1959.
    EXPECT_TRUE(r.Out.starts_with(
        "month,values,ls_slope_per_decade,ls_slope_low,ls_slope_high,theil_sen_per_decade,mann_kendall_p\n"
        "1,2,0,,,0,\n2,0,,,,,\n"))
        << r.Out;
    EXPECT_NE(r.Out.find("\n7,1,,,,,\n"), std::string::npos);
    EXPECT_TRUE(r.Out.ends_with("\nYEAR,2,100,,,100,0.31731050786291415\n")) << r.Out;
}

TEST_F(AnalysisCommandTest, WholeGridTrendAndComparisonCoverEveryCell) {
    const Result trend = Run({"trend", "show", "--years", "1958-1959"});
    ASSERT_EQ(trend.Status, 0) << trend.Err;
    EXPECT_EQ(std::count(trend.Out.begin(), trend.Out.end(), '\n'), 1 + 3050 * 13);
    EXPECT_NE(trend.Out.find("\n50,0,YEAR,2,100,,,100,"), std::string::npos);

    const std::string csv = (dir_ / "change.csv").string(), nc = (dir_ / "change.nc").string();
    ASSERT_EQ(Run({"compare", "1958", "1959", csv}).Status, 0);
    const std::string text = ReadFile(csv);
    EXPECT_TRUE(text.starts_with("lat,lon,month,a_avg_sum,b_avg_sum,b_minus_a\n31,-25,1,,,\n"));
    EXPECT_NE(text.find("\n50,0,1,3,3,0\n"), std::string::npos);
    EXPECT_NE(text.find("\n50,0,YEAR,3,13,10\n"), std::string::npos);
    EXPECT_NE(text.find("\n51,0,1,,,\n"), std::string::npos) << "no dose at 51 N in 1959: no change";
    ASSERT_EQ(Run({"compare", "1958-1958", "1959-1959", nc}).Status, 0);
    EXPECT_TRUE(ReadFile(nc).starts_with("\x89HDF")) << "a NetCDF-4 file";
}

TEST_F(AnalysisCommandTest, WrongCommandLinesSayWhatIsWrongAndRunNothing) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        std::string Err;  // after "cie: ", before the hint
    };
    const Case cases[] = {
        {"no region", {"region-stats", "show"}, "region-stats needs --region S..N,W..E"},
        {"region not a box",
         {"--region", "45..55,5", "region-stats", "show"},
         "--region wants S..N,W..E in whole degrees, such as 45..55,5..15, got '45..55,5'"},
        {"fractional degrees",
         {"--region", "45.5..55,5..15", "region-stats", "show"},
         "--region wants S..N,W..E in whole degrees, such as 45..55,5..15, got '45.5..55,5..15'"},
        {"latitude outside the grid",
         {"--region", "30..40,0..5", "region-stats", "show"},
         "--region 30..40,0..5: latitude 30 is outside 31..80"},
        {"longitude outside the grid",
         {"--region", "40..50,-26..5", "region-stats", "show"},
         "--region 40..50,-26..5: longitude -26 is outside -25..35"},
        {"south north of north",
         {"--region", "55..45,0..5", "region-stats", "show"},
         "--region 55..45,0..5: the south edge 55 lies north of the north edge 45"},
        {"west east of east",
         {"--region", "45..55,5..0", "region-stats", "show"},
         "--region 45..55,5..0: the west edge 5 lies east of the east edge 0"},
        {"no target", {"--region", "45..55,0..5", "region-stats"}, "region-stats: name the output file"},
        {"a cell for a region command",
         {"--region", "45..55,0..5", "--lat", "50", "region-stats", "show"},
         "--lat has no effect on region-stats, which takes --data, --region, --years"},
        {"dates instead of years",
         {"--from", "1958-1-1", "trend", "show"},
         "--from has no effect on trend, which takes --data, --lat, --lon, --region, --years"},
        {"a region with steps",
         {"--region", "45..55,0..5", "show"},
         "--region has no effect on the steps, which take --data, --from, --to, --lat, --lon, --sep"},
        {"a region for the whole grid",
         {"--region", "45..55,0..5", "grid-stats", "x.csv"},
         "--region has no effect on grid-stats, which takes --data, --sep, --years"},
        {"cell without longitude", {"--lat", "50", "trend", "show"}, "trend: give both --lat and --lon for a cell"},
        {"cell and region",
         {"--lat", "50", "--lon", "0", "--region", "45..55,0..5", "trend", "show"},
         "trend: give a cell (--lat, --lon) or a region (--region), not both"},
        {"latitude outside", {"trend", "show", "--lat", "90", "--lon", "0"}, "--lat 90: latitude 90 is outside 31..80"},
        {"compare needs three words",
         {"compare", "1958-1960", "x.csv"},
         "compare: give the periods A1-A2 B1-B2, then the output file"},
        {"backward period",
         {"compare", "1960-1958", "1961-1962", "x.csv"},
         "compare 1960-1958: the years run backwards, give the first year first"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Rule;
        EXPECT_EQ(r.Err, "cie: " + c.Err + "\nTry 'cie --help' for more information.\n") << c.Rule;
        EXPECT_EQ(r.Out, "") << c.Rule;
    }
    EXPECT_FALSE(std::filesystem::exists("x.csv"));
}

TEST_F(AnalysisCommandTest, FailuresLeaveNoFileBehind) {
    const std::string old = (dir_ / "old.csv").string();
    test::WriteBytes(old, "kept");
    test::YearData().Dose(3, 1, 50, 0, "1e39").WriteTo(data_, 1960);  // beyond a float
    const Result overflow = Run({"--region", "50..51,0..0", "region-stats", old, "--years", "1958-1960"});
    EXPECT_EQ(overflow.Status, 1);
    EXPECT_EQ(overflow.Err, "cie: Floating point overflow.\n");
    EXPECT_EQ(ReadFile(old), "kept") << "an older file stays as it was";

    const std::string missing = (dir_ / "nofolder" / "t.csv").string();
    const Result noFolder = Run({"--lat", "50", "--lon", "0", "trend", missing});
    EXPECT_EQ(noFolder.Status, 1);
    EXPECT_TRUE(noFolder.Err.starts_with("cie: Unable to write to " + missing)) << noFolder.Err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data", "old.csv"})) << "no temporary file left";
}

}  // namespace
}  // namespace cie
