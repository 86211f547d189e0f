// SPDX-License-Identifier: GPL-3.0-or-later
// The region, trend and comparison subcommands of `cie`, run in-process:
// arguments in, standard output, error text, files and exit status out.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "cli/run.h"
#include "support/files.h"
#include "support/year_data.h"

namespace cie {
namespace {

struct Result {
    // Starts at -1, a status that no test here expects, so a result that was never filled in
    // cannot pass.
    int Status = -1;
    std::string Out, Err;
};

// to_chars without a precision gives the shortest text that reads back as the same value, and that
// depends on T: 0.1f gives 0.1, but the same number widened to double gives 0.10000000149011612.
// Callers therefore pass the type in which the program holds the figure.
template <typename T>
std::string Shortest(T x) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps line ends and NetCDF bytes as they are. A file that cannot be opened reads
    // as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalysisCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests of this file do not write into each other's
        // data.
        dir_ = test::FreshFolder(std::string("analysis_") + info->name());
        data_ = (dir_ / "data").string();
        std::filesystem::create_directory(data_);
        // 1958-1-1: two cells of the region; 1958-1-2: one (the other 0); 1959-1-1: one.
        test::YearData().Dose(1, 1, 50, 0, "2").Dose(1, 1, 51, 0, "4").Dose(1, 2, 50, 0, "1").WriteTo(data_, 1958);
        test::YearData().Dose(1, 1, 50, 0, "3").Dose(7, 1, 50, 0, "10").WriteTo(data_, 1959);
    }
    Result Run(std::vector<std::string> args) {
        // The data folder goes in front of the test's own words, so a case can end with any
        // argument, even a wrong one, without --data being taken for part of it.
        args.insert(args.begin(), {"--data", data_});
        std::ostringstream out, err;
        Result r;
        // The null progress stream keeps progress lines out of the error text, which the tests
        // compare as a whole.
        r.Status = cli::RunCie(args, out, err, nullptr);
        r.Out = out.str();
        r.Err = err.str();
        return r;
    }
    std::filesystem::path dir_;
    std::string data_;
};

// The weight of a cell in a region's mean: the area of a one-degree cell shrinks with the cosine
// of its latitude. W(50) is about 0.643 and W(51) about 0.629, so doses of 2 and 4 average about
// 2.989, not 3.
double W(int lat) { return std::cos(lat * std::numbers::pi / 180); }

// The rows of one of our CSV files after its comment line and header, by
// their first fields (e.g. "50;0;7" or "7"), split into fields.
std::map<std::string, std::vector<std::string>> Rows(const std::string& text, std::size_t keyFields) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so works
    // only in void functions.
    EXPECT_TRUE(line.starts_with("# ")) << "a comment line first: " << line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each separator closes one field, and the text after the last one is added below the
        // loop. An empty field is kept, so 7;1;; gives four fields, the last two empty, and column
        // numbers stay valid. The separator is fixed, so output made with --sep , cannot be split
        // here.
        for (std::size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
            fields.push_back(line.substr(start, end - start));
        fields.push_back(line.substr(start));
        std::string key;
        for (std::size_t k = 0; k < keyFields; ++k) key += (k ? ";" : "") + fields[k];
        // A repeated key replaces the earlier row, so a check of the map's size also shows that no
        // row came twice.
        rows[key] = fields;
    }
    return rows;
}

double Number(const std::string& field) { return std::stod(field); }

// Whole months at 50 and 51 N, 0 E: 2 and 4 in 1958, 3 and 4 in 1959 but
// 51 N without a dose on 1..5 July 1959: then only half the region's area
// has a value, so those days and that July have none.
class FullYearsTest : public AnalysisCommandTest {
protected:
    void SetUp() override {
        // The base class makes the folders first. Its sparse years are then thrown away, so that
        // only the full years written below are read.
        AnalysisCommandTest::SetUp();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directory(data_);
        test::YearData y58, y59;
        for (int m = 1; m <= 12; ++m) {
            // Each month gets 31 days, February too. The tests count on the days that do not exist
            // being left out: 365 days of dose 2 make the 730 of the annual sum.
            y58.Month(m, 31, 50, 0, "2").Month(m, 31, 51, 0, "4");
            y59.Month(m, 31, 50, 0, "3").Month(m, 31, 51, 0, "4");
        }
        // A dose of 0 counts as no dose. These entries have to come after the Month calls, because
        // they replace the 4 written there for the same days.
        for (int d = 1; d <= 5; ++d) y59.Dose(7, d, 51, 0, "0");
        y58.WriteTo(data_, 1958);
        y59.WriteTo(data_, 1959);
    }
    // The region's day when both cells have a dose.
    static double Mean(double south, double north) { return (south * W(50) + north * W(51)) / (W(50) + W(51)); }
};

TEST_F(FullYearsTest, RegionStatsAreNormalsOverTheCompleteYears) {
    const Result r = Run({"--region", "50..51,0..0", "region-stats", "show", "--years", "1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("; rules: months with at most 10 missing days and no run of 5"), std::string::npos);
    // Thirteen rows: months 1 to 12, and 0 for the year.
    auto rows = Rows(r.Out, 1);
    ASSERT_EQ(rows.size(), 13u);
    // January of both years: the region's daily means times 31, averaged.
    const double january =
        31 * (static_cast<float>(Mean(2, 4)) + static_cast<double>(static_cast<float>(Mean(3, 4)))) / 2;
    EXPECT_EQ(rows["1"][1], "2");
    // The expected value rounds each daily mean to float before summing in double. Without that
    // rounding the month could be off by some 1e-6, far more than the tolerance, which leaves room
    // only for the order of the additions.
    EXPECT_NEAR(Number(rows["1"][2]), january, 1e-9);
    EXPECT_EQ(rows["7"], (std::vector<std::string>{"7", "1", "", "", "", ""}))
        << "one complete July of two years is below 80 %: no normal";
    // The lost July of 1959 takes the whole year 1959 out of the annual row, so one year of two is
    // left and the normal is empty as for July.
    EXPECT_EQ(rows["0"][1], "1") << "only 1958 has twelve complete months";
    EXPECT_EQ(rows["0"][2], "");
}

TEST_F(FullYearsTest, RuleOptionsChangeTheFiguresAndTheFilesSayWhich) {
    const std::vector<std::string> base = {"--region", "50..51,0..0", "region-stats", "show", "--years", "1958-1959"};
    struct Case {
        const char* Rule;
        std::vector<std::string> Options;
        // JulyFigure is only a mark: empty for no normal, anything else for some figure. The loop
        // compares emptiness, not the value.
        std::string JulyYears, JulyFigure;  // the July row's years and whether it has a normal
        std::string Says;                   // in the comment line
    };
    // The comment line names the first run that is refused, not the longest allowed:
    // --max-missing-run 5 reads as no run of 6. Half the area suffices in the last case because
    // the cell at 50 N alone holds 0.643 of 1.272, about 50.5 % of the region.
    const Case cases[] = {
        {"the defaults: a July of 5 days missing in a row has no value", {}, "1", "", "no run of 5"},
        {"a run of 5 allowed", {"--max-missing-run", "5"}, "2", "x", "no run of 6"},
        {"half the years suffice", {"--min-years", "50"}, "1", "x", "at least 50 % of the years"},
        {"half the area suffices", {"--min-coverage", "50"}, "2", "x", "at least 50 % of the area"},
    };
    for (const Case& c : cases) {
        // The case's options go before the region and the subcommand, where options of a
        // subcommand are accepted as well as after it.
        std::vector<std::string> args = c.Options;
        args.insert(args.end(), base.begin(), base.end());
        const Result r = Run(args);
        ASSERT_EQ(r.Status, 0) << c.Rule << ": " << r.Err;
        auto rows = Rows(r.Out, 1);
        EXPECT_EQ(rows["7"][1], c.JulyYears) << c.Rule;
        EXPECT_EQ(rows["7"][2].empty(), c.JulyFigure.empty()) << c.Rule;
        // Only the first line is searched, so a match among the rows cannot stand in for the
        // comment line.
        EXPECT_NE(r.Out.substr(0, r.Out.find('\n')).find(c.Says), std::string::npos) << c.Rule;
    }
    // The last two rules are checked on a cell's trend, since region-stats does not take the
    // serial correction.
    const Result off = Run({"--polar-night", "off", "--serial-correction", "hamed-rao", "--lat", "50", "--lon", "0",
                            "trend", "show", "--years", "1958-1959"});
    ASSERT_EQ(off.Status, 0) << off.Err;
    EXPECT_NE(off.Out.find("no day without a dose counted as 0"), std::string::npos);
    EXPECT_NE(off.Out.find("with the Hamed-Rao correction for serial correlation"), std::string::npos);
}

TEST_F(AnalysisCommandTest, WrongRuleOptionsSayWhatTheyWant) {
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    // The cases write to standard output with -, so a value wrongly accepted would show up as text
    // in r.Out.
    const Case cases[] = {
        {{"--min-years", "0", "climatology", "-"},
         "--min-years wants the percentage of the span's years a mean needs, a whole number of 1..100, got '0'"},
        {{"--max-missing-days", "x", "climatology", "-"},
         "--max-missing-days wants the missing days a month may have, a whole number of 0..30, got 'x'"},
        {{"--polar-night", "maybe", "climatology", "-"}, "--polar-night wants on or off, got 'maybe'"},
        {{"--polar-night-below", "-1", "climatology", "-"},
         "--polar-night-below wants a dose in kJ/m2 of 0 or more, such as 0.05, got '-1'"},
        {{"--serial-correction", "yes", "trend", "-"}, "--serial-correction wants none or hamed-rao, got 'yes'"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.Args);
        // Status 2 stands for a wrong command line; a run that starts and then fails ends with 1.
        EXPECT_EQ(r.Status, 2) << c.Err;
        EXPECT_EQ(r.Err, "cie: " + c.Err + "\nTry 'cie --help' for more information.\n");
        EXPECT_EQ(r.Out, "");
    }
}

TEST_F(FullYearsTest, RegionDailyGivesEachDayItsCoverage) {
    const std::string file = (dir_ / "daily.csv").string();
    const Result r = Run({"region-daily", file, "--region=50..51,0..0", "--years=1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    const std::string text = ReadFile(file);
    // The dose is expected as the shortest text of a float and the coverage as a plain 1, since
    // both cells have a value on that day.
    EXPECT_NE(
        text.find("\nyear;month;day;dose;coverage\n1958;1;1;" + Shortest(static_cast<float>(Mean(2, 4))) + ";1\n"),
        std::string::npos)
        << text.substr(0, 400);
    // The days of July 1959 without a dose keep their rows, and the 29th to 31st of February in
    // the data files add none, so each year gives exactly 365 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 365 + 365) << "comment, header, every day";
    // The coverage is a double printed in full, about 0.505, so the test has to form it with the
    // same operations to get the same digits.
    EXPECT_NE(text.find("\n1959;7;1;;" + Shortest(W(50) / (W(50) + W(51))) + "\n"), std::string::npos)
        << "half the area: no dose, its coverage said";
}

TEST_F(FullYearsTest, TrendOfACellHasARowPerMonthAndTheYear) {
    // The cell at 50 N has a dose on each day of both years, so the July gap at 51 N does not
    // reach this trend.
    const Result r = Run({"--lat", "50", "--lon", "0", "trend", "-", "--years", "1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    auto rows = Rows(r.Out, 1);
    ASSERT_EQ(rows.size(), 13u);
    // January: 62 then 93, a rise of 31 in a year; two values, so no p.
    EXPECT_EQ(rows["1"][1], "2");
    // Slopes are given per decade: 31 more in one year makes 310. With two values, Sen's slope is
    // the one slope between them and must agree.
    EXPECT_NEAR(Number(rows["1"][3]), 310, 1e-9);
    EXPECT_NEAR(Number(rows["1"][7]), 310, 1e-9) << "Sen's slope";
    EXPECT_EQ(rows["1"][12], "") << "no p below three values";
    EXPECT_NEAR(Number(rows["0"][3]), 3650, 1e-9) << "the annual sum: 730 then 1095";
    // The mean of 730 and 1095 is 912.5, so a rise of 3650 per decade is 400 %.
    EXPECT_NEAR(Number(rows["0"][6]), 3650 / ((730.0 + 1095) / 2) * 100, 1e-9) << "in % of the mean per decade";
}

TEST_F(FullYearsTest, WholeGridTrendAndComparisonCoverEveryCell) {
    const Result trend = Run({"trend", "show", "--years", "1958-1959"});
    ASSERT_EQ(trend.Status, 0) << trend.Err;
    // 3050 cells are 50 latitudes (31 to 80) times 61 longitudes (-25 to 35), each with 13 rows,
    // after the comment line and the header.
    EXPECT_EQ(std::count(trend.Out.begin(), trend.Out.end(), '\n'), 2 + 3050 * 13);
    auto trends = Rows(trend.Out, 3);
    // Latitude and longitude come first here, so the slope is in field 5 instead of field 3 as in
    // the table of a single cell.
    EXPECT_NEAR(Number(trends["50;0;0"][5]), 3650, 1e-9);
    EXPECT_EQ(trends["40;0;1"][3], "0") << "a cell without any dose has no years, not zeros of a night";

    const std::string csv = (dir_ / "change.csv").string(), nc = (dir_ / "change.nc").string();
    ASSERT_EQ(Run({"compare", "1958", "1959", csv}).Status, 0);
    auto change = Rows(ReadFile(csv), 3);
    EXPECT_EQ(change.size(), 3050u * 13);
    // After the cell and month come the number of years and the mean for each period, then the
    // difference: 93 - 62 = 31. The last field is the test result.
    EXPECT_EQ(change["50;0;1"], (std::vector<std::string>{"50", "0", "1", "1", "62", "1", "93", "31", ""}))
        << "one year each: no Welch test";
    EXPECT_EQ(change["50;0;0"][7], "365");
    // The south-west corner of the grid has no dose. Its rows are still written, with 0 years and
    // empty figures, which is why the row count does not depend on the data.
    EXPECT_EQ(change["31;-25;1"], (std::vector<std::string>{"31", "-25", "1", "0", "", "0", "", "", ""}));
    ASSERT_EQ(Run({"compare", "1958-1958", "1959-1959", nc}).Status, 0);
    // NetCDF-4 files are HDF5 files and begin with this signature. The H is no hex digit, so the
    // escape ends before it.
    EXPECT_TRUE(ReadFile(nc).starts_with("\x89HDF")) << "a NetCDF-4 file";
}

TEST_F(FullYearsTest, ClimatologyAsCsvAndNetcdf) {
    const Result r = Run({"--sep", ",", "climatology", "-", "--years", "1958-1959"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // With a comma as separator Rows would not split the lines, so whole lines are searched for,
    // with a line end on both sides to rule out partial matches.
    EXPECT_NE(r.Out.find("\nlat,lon,month,years,mean_sum,mean_daily_dose,min_daily_dose,max_daily_dose\n"),
              std::string::npos);
    // The mean sum is (62 + 93) / 2 = 77.5, and the year below has (730 + 1095) / 2 = 912.5. The
    // daily mean is 2.5 between the extremes 2 and 3.
    EXPECT_NE(r.Out.find("\n50,0,1,2,77.5,2.5,2,3\n"), std::string::npos) << "January: 62 and 93";
    EXPECT_NE(r.Out.find("\n50,0,0,2,912.5,2.5,2,3\n"), std::string::npos) << "the year";
    const std::string nc = (dir_ / "normals.nc").string();
    ASSERT_EQ(Run({"climatology", nc, "--years", "1958-1959"}).Status, 0);
    EXPECT_TRUE(ReadFile(nc).starts_with("\x89HDF"));
}

TEST_F(AnalysisCommandTest, WrongCommandLinesSayWhatIsWrongAndRunNothing) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        std::string Err;  // after "cie: ", before the hint
    };
    // Each case has one fault, so the expected text belongs to that check and does not depend on
    // which of several faults is found first.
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
         "--lat has no effect on region-stats, which takes --data, --var, --sep, --region, --years, "
         "--max-missing-days, "
         "--max-missing-run, --min-years, --polar-night, --polar-night-below, --min-coverage"},
        {"dates instead of years",
         {"--from", "1958-1-1", "trend", "show"},
         "--from has no effect on trend, which takes --data, --var, --lat, --lon, --sep, --region, --years, "
         "--max-missing-days, --max-missing-run, --polar-night, --polar-night-below, --min-coverage, "
         "--serial-correction"},
        {"a region with steps",
         {"--region", "45..55,0..5", "show"},
         "--region has no effect on the steps, which take --data, --var, --from, --to, --lat, --lon, --sep"},
        {"a region for the whole grid",
         {"--region", "45..55,0..5", "grid-stats", "x.csv"},
         "--region has no effect on grid-stats, which takes --data, --var, --sep, --years"},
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
    // The cases name x.csv without a folder, so a file written by mistake would land in the
    // current folder of the test process, not in dir_.
    EXPECT_FALSE(std::filesystem::exists("x.csv"));
}

TEST_F(AnalysisCommandTest, FailuresLeaveNoFileBehind) {
    const std::string old = (dir_ / "old.csv").string();
    test::WriteBytes(old, "kept");
    // The bad year is the last of the span asked for below, so years that can be read come before
    // the failure.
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
    // The iterator lists names with a leading dot too, so a hidden temporary file would show up.
    // Its order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data", "old.csv"})) << "no temporary file left";
}

}  // namespace
}  // namespace cie
