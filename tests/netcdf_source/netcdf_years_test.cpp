// SPDX-License-Identifier: GPL-3.0-or-later
// A NetCDF data set on the year files' grid fills the year grid as a year
// file would: each day of its own calendar in its month and day, each cell
// in its place whatever the file's orientation; any other grid is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "cf_fixture.h"
#include "engine/netcdf_years.h"
#include "support/files.h"

namespace cie::test {
namespace {

namespace fs = std::filesystem;

// first, first + step, ... up to last.
std::vector<double> Degrees(double first, double last, double step = 1.0) {
    std::vector<double> values;
    // The bound is inclusive, which holds because steps of 1, 0.5 and -1 add up exactly in binary:
    // Degrees(31, 80, 0.5) gives 99 values. A step such as 0.1 gathers rounding and may lose the
    // last value; a step of 0 from a first value at or above the last would never end.
    for (double v = first; step > 0 ? v <= last : v >= last; v += step) values.push_back(v);
    return values;
}

// The year files' grid: 31..80 N, -25..35 E, one year of daily steps.
CfFixture YearGridFixture(int days, const std::string& since, const std::string& calendar) {
    CfFixture f;
    f.Lats = Degrees(31, 80);
    f.Lons = Degrees(-25, 35);
    f.Times.resize(static_cast<std::size_t>(days));
    // Offsets 0 to days - 1, so a step's index is also its count of days after `since`.
    std::iota(f.Times.begin(), f.Times.end(), 0.0);
    f.TimeUnits = "days since " + since;
    f.Calendar = calendar;
    return f;
}

// Wraps the grid so that make_unique can place it on the heap instead of the test's stack.
struct YearBlock {
    YearGridArray Doses{};
};

class NetcdfYearsTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::FreshTestFolder(); }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const CfFixture& f, const std::string& name) {
        const fs::path file = dir_ / name;
        WriteCfFixture(f, file);
        return file.string();
    }
    fs::path dir_;
};

TEST_F(NetcdfYearsTest, EachCalendarsDaysFillTheirMonthAndDay) {
    struct Case {
        const char* Rule;
        int Days;
        const char* Since;
        const char* Calendar;
        int Year;
        // A day of the grid and which step of the file it holds; -1: none.
        int Month, Day, Step;
    };
    // Steps count from 0. In 360_day, January takes steps 0-29 and February 30-59, so 30 February
    // is step 59. In noleap 31 + 28 = 59 days precede 1 March; in the standard calendar the same
    // 59 precede 29 February. In the noon case step 0 falls in 1991, so 1 January 1992 is step 1.
    const Case cases[] = {
        {"a 360-day year has a 30 February", 360, "1990-01-01", "360_day", 1990, 2, 30, 59},
        {"and no 31 January", 360, "1990-01-01", "360_day", 1990, 1, 31, -1},
        {"a noleap leap year has no 29 February", 365, "1992-01-01", "noleap", 1992, 2, 29, -1},
        {"its 1 March is its 60th day", 365, "1992-01-01", "noleap", 1992, 3, 1, 59},
        {"the standard calendar's 29 February", 366, "1992-01-01", "standard", 1992, 2, 29, 59},
        {"a day at noon is that day", 366, "1991-12-31 12:00", "proleptic_gregorian", 1992, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rule);
        const std::string file = Write(YearGridFixture(c.Days, c.Since, c.Calendar), "year.nc");
        const auto years = NetcdfYears::Open({file});
        auto block = std::make_unique<YearBlock>();
        YearGridArray& grid = block->Doses;
        years->FillYear(c.Year, grid);
        const GridCell cell{50, 10};
        // A day the calendar lacks must read as 0. The dose is narrowed to float first, as the
        // grid's value is compared for exact equality.
        const float expected =
            c.Step < 0 ? 0.0f : static_cast<float>(FixtureDose(static_cast<std::size_t>(c.Step), 50, 10));
        EXPECT_EQ(GridDose(grid, c.Month, c.Day, cell), expected);
    }
}

TEST_F(NetcdfYearsTest, FallingLatitudesAndLongitudesEastOf0To360LandInTheirCells) {
    CfFixture f = YearGridFixture(31, "1960-01-01", "standard");
    f.Lats = Degrees(80, 31, -1);
    // Less 360 these are -25 to 35, the same cells as the year files' grid.
    f.Lons = Degrees(335, 395);  // east of 0..360, the extent in one piece
    f.LonBeforeLat = true;
    const auto years = NetcdfYears::Open({Write(f, "turned.nc")});
    auto block = std::make_unique<YearBlock>();
    YearGridArray& grid = block->Doses;
    years->FillYear(1960, grid);
    // Two opposite corners, then the neighbours on either side of 0 E, which the file holds as 359
    // and 360. 5 January is step 4.
    for (const GridCell cell : {GridCell{31, -25}, GridCell{80, 35}, GridCell{50, -1}, GridCell{50, 0}})
        EXPECT_EQ(GridDose(grid, 1, 5, cell), static_cast<float>(FixtureDose(4, cell.Lat, cell.Lon)))
            << cell.Lat << " N " << cell.Lon << " E";
}

TEST_F(NetcdfYearsTest, YearsAreThoseWithDaysAcrossTheFiles) {
    CfFixture a = YearGridFixture(365, "1961-01-01", "standard");
    CfFixture b = YearGridFixture(365, "1963-01-01", "standard");
    // Doses of this file count on from day 365, so 1 January 1963 differs in day number from 1
    // January 1961.
    b.FirstDay = 365;
    // The later file comes first: the span must not hang on the order of the paths.
    const auto years = NetcdfYears::Open({Write(b, "1963.nc"), Write(a, "1961.nc")});
    // The span runs from the first year to the last and so takes in 1962; only HasYear tells the
    // gap.
    EXPECT_EQ(years->Years(), (YearSpan{1961, 1963}));
    EXPECT_TRUE(years->HasYear(1961));
    EXPECT_FALSE(years->HasYear(1962));
    EXPECT_TRUE(years->HasYear(1963));
    auto block = std::make_unique<YearBlock>();
    YearGridArray& grid = block->Doses;
    // A leftover value, to show that FillYear clears the grid even for a year without days.
    GridDose(grid, 1, 1, {50, 0}) = 7.0f;
    years->FillYear(1962, grid);  // no day: an empty grid, as a missing year file gives
    EXPECT_EQ(GridDose(grid, 1, 1, {50, 0}), 0.0f);
    years->FillYear(1963, grid);
    EXPECT_EQ(GridDose(grid, 1, 1, {50, 0}), static_cast<float>(FixtureDose(365, 50, 0)));
}

TEST_F(NetcdfYearsTest, AnotherGridIsRefusedSayingWhatItIs) {
    struct Case {
        const char* Rule;
        std::vector<double> Lats, Lons;
    };
    // The first has the right extent but 99 by 121 points, the second only 21 latitudes, the third
    // one-degree spacing but centres off the whole degrees.
    const Case cases[] = {
        {"half degrees", Degrees(31, 80, 0.5), Degrees(-25, 35, 0.5)},
        {"a smaller extent", Degrees(40, 60), Degrees(-25, 35)},
        {"cells at half degrees", Degrees(31.5, 79.5), Degrees(-24.5, 34.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rule);
        CfFixture f = YearGridFixture(2, "1970-01-01", "standard");
        f.Lats = c.Lats;
        f.Lons = c.Lons;
        const std::string file = Write(f, "other.nc");
        try {
            NetcdfYears::Open({file});
            // Reached only when Open returns; an exception of another type leaves the test body
            // and fails the test too.
            ADD_FAILURE() << "opened";
        } catch (const CfSourceError& e) {
            const std::string text = e.what();
            // rfind from position 0 can match only at the start, so this checks that the message
            // begins with the file's path.
            EXPECT_EQ(text.rfind(file + ": its grid (latitudes: ", 0), 0u) << text;
            EXPECT_NE(text.find("is not the year files' grid"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace cie::test
