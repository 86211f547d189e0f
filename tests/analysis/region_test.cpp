// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>

#include "engine/grid_analyses.h"
#include "engine/grid_climate.h"
#include "engine/grid_climatology.h"
#include "engine/polar_night.h"
#include "engine/region_climate.h"
#include "support/grid_box.h"

namespace cie {
namespace {

// Takes degrees. A one-degree box shrinks with the cosine of its latitude, so this is the area
// weight the expected means and coverages are built from.
double Cos(int lat) { return std::cos(lat * std::numbers::pi / 180.0); }

// Year grids by year; a year not in the map has no file (an empty grid).
struct Years {
    std::map<std::int32_t, std::unique_ptr<test::GridBox>> Grids;
    std::unique_ptr<test::GridBox> Empty = test::EmptyGrid();
    // Creates the grid on first use, so merely indexing a year gives it a file. A test that wants
    // a year without one must leave it unindexed.
    test::GridBox& operator[](std::int32_t year) {
        auto& g = Grids[year];
        if (!g) g = test::EmptyGrid();
        return *g;
    }
    // The returned function keeps `this` and hands out references into the grids, so it must not
    // outlive this object. It looks up with find, because operator[] would insert the very year
    // whose absence is being tested.
    YearGridSource Source() {
        return [this](std::int32_t year) -> const YearGridArray& {
            const auto it = Grids.find(year);
            return it == Grids.end() ? Empty->Grid : it->second->Grid;
        };
    }
};

// Writes days 1 to 31 in every month, so dates such as 30 February hold a dose too and the code
// under test has to pass over them.
void Fill(test::GridBox& g, int lat, int lon, float dose) {
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) g.At(m, d, lat, lon) = dose;
}

TEST(Region, GridRegionsAreWholeBoxesInsideTheGrid) {
    struct Case {
        const char* Rule;
        // The type is qualified because the member has the same name; unqualified, the name would
        // change its meaning inside the struct, which compilers may reject.
        cie::Region Region;
        bool Valid;
    };
    // The order is south, north, west, east, with both ends included: 31..80 and -25..35. Each
    // invalid row breaks a single rule, so a failure points to the check at fault.
    const Case cases[] = {
        {"the whole grid", {31, 80, -25, 35}, true},        {"one cell", {50, 50, 0, 0}, true},
        {"south above north", {51, 50, 0, 1}, false},       {"west east of east", {40, 50, 10, 9}, false},
        {"south below the grid", {30, 50, 0, 1}, false},    {"north above the grid", {40, 81, 0, 1}, false},
        {"west outside the grid", {40, 50, -26, 1}, false}, {"east outside the grid", {40, 50, 0, 36}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsGridRegion(c.Region), c.Valid) << c.Rule;
}

TEST(RegionClimate, ADayCountsOnlyWhenItsCellsCoverEnoughOfTheArea) {
    Years years;
    test::GridBox& g = years[1990];
    g.At(1, 1, 40, 0) = 1.0f;
    g.At(1, 1, 41, 0) = 3.0f;
    g.At(1, 2, 40, 0) = 2.0f;  // 41 N missing: half the area
    // A negative value counts as no dose, just like the cell at 40 N that is never set, so day 3
    // has no cell at all.
    g.At(1, 3, 41, 0) = -1.0f;
    const Region r{40, 41, 0, 0};
    // About 0.766 / (0.766 + 0.755) = 0.504: the southern cell is slightly larger, which is why it
    // alone passes a limit of 50 %. Day 1 then averages 0.504 x 1 + 0.496 x 3, about 1.99.
    const double share40 = Cos(40) / (Cos(40) + Cos(41));
    struct Case {
        const char* Rule;
        double MinCoverage;
        int Day;
        std::optional<float> Dose;
        double Coverage;
    };
    // The last row sets the limit to 0, which a coverage of 0 would meet; the day must still come
    // out empty, not as a mean over no weight.
    const Case cases[] = {
        {"both cells: the cos(lat) weighted mean", 0.8, 1, static_cast<float>(share40 * 1.0 + (1 - share40) * 3.0),
         1.0},
        {"one cell of two is too little at 80 %", 0.8, 2, std::nullopt, share40},
        {"but enough at 50 %", 0.5, 2, 2.0f, share40},
        {"no cell with a dose", 0.0, 3, std::nullopt, 0.0},
    };
    for (const Case& c : cases) {
        ClimateRules rules;
        rules.MinCoverage = c.MinCoverage;
        const RegionClimate climate = RegionClimateOf(r, {1990, 1990}, years.Source(), rules);
        // Days run from 1 January of the first year, so a day of January sits at its number less
        // one.
        const RegionDay& day = climate.Days[static_cast<std::size_t>(c.Day - 1)];
        EXPECT_EQ(day.Dose, c.Dose) << c.Rule;
        EXPECT_NEAR(day.Coverage, c.Coverage, 1e-12) << c.Rule;
    }
}

TEST(RegionClimate, PolarNightKeepsTheYearWhileAGapStaysMissing) {
    // Three years at 68 N: December without a dose every year (night); at
    // 50 N one year lacks 1..5 January while the others hold doses there.
    Years years;
    for (std::int32_t y = 1989; y <= 1991; ++y) {
        Fill(years[y], 68, 0, 1.0f);
        Fill(years[y], 50, 0, 2.0f);
        for (int d = 1; d <= 31; ++d) years[y].At(12, d, 68, 0) = 0.0f;
    }
    // 1989 and 1991 keep their doses on these dates, which proves that the sun was up and makes
    // the zeros of 1990 a gap.
    for (int d = 1; d <= 5; ++d) years[1990].At(1, d, 50, 0) = 0.0f;
    ClimateRules rules;
    const RegionClimate polar = CellClimateOf({68, 0}, {1989, 1991}, years.Source(), rules);
    ASSERT_EQ(polar.Yearly.size(), 3u);
    for (const YearValues& y : polar.Yearly) {
        EXPECT_TRUE(y.Month[12].Complete) << y.Year;
        EXPECT_EQ(y.Month[12].Sum, 0.0) << y.Year;
        EXPECT_EQ(y.Month[12].MissingDays, 0) << y.Year;
        ASSERT_TRUE(y.Annual) << y.Year;
        EXPECT_DOUBLE_EQ(*y.Annual, 365.0 - 31.0) << y.Year << ": no 30 February, December 0";
    }
    // January to November of a common year have 365 - 31 = 334 days, so index 334, counted from 0,
    // is 1 December.
    EXPECT_EQ(polar.Days[334].Dose, 0.0f) << "1 December 1989 is 0, not missing";

    const RegionClimate gap = CellClimateOf({50, 0}, {1989, 1991}, years.Source(), rules);
    EXPECT_FALSE(gap.Yearly[1].Month[1].Complete) << "five days missing in a row";
    EXPECT_FALSE(gap.Yearly[1].Annual);
    EXPECT_TRUE(gap.Yearly[0].Annual);

    const RegionClimate never = CellClimateOf({40, 0}, {1989, 1991}, years.Source(), rules);
    EXPECT_FALSE(never.Yearly[0].Month[6].Complete) << "a cell without any dose in the span has no data, not night";

    // Changes the rules shared by the calls above, so this case has to stay last.
    rules.PolarNight = false;
    const RegionClimate off = CellClimateOf({68, 0}, {1989, 1991}, years.Source(), rules);
    EXPECT_FALSE(off.Yearly[0].Month[12].Complete) << "without the rule December is missing";
    EXPECT_FALSE(off.Yearly[0].Annual);
}

TEST(PolarNight, DaysWithoutADoseInAnyYearAreNightWhereTheCellHasData) {
    Years years;
    for (std::int32_t y = 1989; y <= 1991; ++y) {
        Fill(years[y], 70, 0, 1.0f);
        Fill(years[y], 50, 0, 2.0f);
        for (int d = 1; d <= 31; ++d) years[y].At(12, d, 70, 0) = 0.0f;
    }
    // A zero looks the same here as in the December nights; what tells them apart is the doses of
    // 1989 and 1991 on 10 June.
    years[1990].At(6, 10, 50, 0) = 0.0f;  // a gap where the other years hold doses
    const PolarNightDays night = PolarNightOf({1989, 1991}, years.Source(), ClimateRules{});
    struct Case {
        const char* Rule;
        GridCell Cell;
        int Month, Day;
        bool Night;
    };
    // The last two rows must answer false for different reasons: 40 N lies in the grid but never
    // has a dose, while 30 N is south of its edge at 31 and has no entry to look up.
    const Case cases[] = {
        {"December at 70 N: no dose in any year", {70, 0}, 12, 15, true},
        {"June at 70 N: doses", {70, 0}, 6, 15, false},
        {"a one-year gap at 50 N is missing data", {50, 0}, 6, 10, false},
        {"a cell without a dose in the span has no data", {40, 0}, 12, 15, false},
        {"outside the grid", {30, 0}, 12, 15, false},
    };
    for (const Case& c : cases) EXPECT_EQ(night.At(c.Cell, c.Month, c.Day), c.Night) << c.Rule;
    ClimateRules off;
    off.PolarNight = false;
    EXPECT_FALSE(PolarNightOf({1989, 1991}, years.Source(), off).At({70, 0}, 12, 15)) << "the rule turned off";
    EXPECT_FALSE(PolarNightDays{}.At({70, 0}, 12, 15)) << "nothing read";
}

TEST(RegionClimate, MissingAndPartialYearsSayNothingOfPolarNight) {
    // 1991 has no file and 1992 holds January to June only; 1990 alone has
    // doses. No other year witnesses July, so its gaps are gaps, not night.
    Years years;
    Fill(years[1990], 70, 10, 1.0f);
    // These ten days have no dose in any of the three years. Were the absent July of 1991 and 1992
    // taken as evidence, they would pass for night and July would be complete with ten days of 0.
    for (int d = 1; d <= 10; ++d) years[1990].At(7, d, 70, 10) = 0.0f;
    for (int m = 1; m <= 6; ++m)
        for (int d = 1; d <= 31; ++d) years[1992].At(m, d, 70, 10) = 1.0f;
    const RegionClimate c = CellClimateOf({70, 10}, {1990, 1992}, years.Source(), ClimateRules{});
    ASSERT_EQ(c.Yearly.size(), 3u);
    EXPECT_EQ(c.Yearly[0].Month[7].MissingDays, 10);
    EXPECT_EQ(c.Yearly[0].Month[7].PolarNightDays, 0);
    EXPECT_FALSE(c.Yearly[0].Month[7].Complete) << "a run of ten missing days";
    EXPECT_FALSE(c.Yearly[1].Month[1].Complete) << "the year without a file";
    // A partial file still counts for the months it does hold.
    EXPECT_TRUE(c.Yearly[2].Month[6].Complete);
    EXPECT_FALSE(c.Yearly[2].Month[7].Complete) << "the months a partial file lacks";
    EXPECT_FALSE(c.Yearly[2].Annual) << "a partial year has no annual sum";
}

TEST(RegionClimate, ADayTheCalendarLacksCountsNowhere) {
    Years years;
    Fill(years[1999], 40, 5, 2.0f);  // days 29..31 of February included
    const RegionClimate c = CellClimateOf({40, 5}, {1999, 1999}, years.Source(), ClimateRules{});
    // 1999 is a common year: February gives 28 x 2 = 56, not 31 x 2 = 62, and the year 365 x 2 =
    // 730, not 12 x 31 x 2 = 744.
    EXPECT_EQ(c.Days.size(), 365u);
    EXPECT_EQ(c.Yearly[0].Month[2].Sum, 56.0);
    EXPECT_EQ(c.Yearly[0].Annual, 730.0);
}

TEST(GridClimate, EveryCellsYearsAreThoseOfItsOwnRegion) {
    // Random doses with zeros, -1 and night: the whole-grid pass must give
    // each cell bit for bit what the one-cell region gives.
    std::mt19937 rng(11);
    Years years;
    // Two opposite corners of the grid, where an indexing slip would show first, and two cells
    // inside it; the one at 67 N gets the polar night.
    const std::pair<int, int> cells[] = {{31, -25}, {80, 35}, {55, 3}, {67, -20}};
    for (std::int32_t y = 1990; y <= 1993; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                for (const auto& [lat, lon] : cells) {
                    // The fixed seed repeats the same doses on every run. Of nine kinds, 0 becomes
                    // a zero, 1 a -1 and the other seven a dose.
                    const auto kind = rng() % 9;
                    const bool night = lat == 67 && (m == 1 || m == 12);
                    // Dividing by 7 leaves fractions that binary floats must round, so a sum taken
                    // in another order could differ in its last bits and fail the comparison
                    // below.
                    years[y].At(m, d, lat, lon) = night || kind == 0 ? 0.0f
                                                  : kind == 1        ? -1.0f
                                                                     : static_cast<float>(rng() % 99991) / 7.0f;
                }
    const ClimateRules rules;
    const GridClimate grid = GridClimateOf({1990, 1993}, years.Source(), rules);
    for (const auto& [lat, lon] : cells) {
        const std::vector<YearValues> fromGrid = grid.CellYears(static_cast<std::size_t>(GridCellIndex(lat, lon)));
        const RegionClimate own = CellClimateOf({lat, lon}, {1990, 1993}, years.Source(), rules);
        ASSERT_EQ(fromGrid.size(), own.Yearly.size());
        for (std::size_t y = 0; y < fromGrid.size(); ++y) {
            EXPECT_EQ(fromGrid[y].Annual, own.Yearly[y].Annual) << lat << " " << lon;
            for (int m = 1; m <= 12; ++m) {
                const MonthValue &a = fromGrid[y].Month[m], &b = own.Yearly[y].Month[m];
                EXPECT_EQ(a.Complete, b.Complete) << lat << " " << lon << " " << m;
                EXPECT_EQ(a.MissingDays, b.MissingDays) << lat << " " << lon << " " << m;
                // Compares the bit patterns, which is stricter than ==: 0.0 and -0.0 would count
                // as different.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Sum), std::bit_cast<std::uint64_t>(b.Sum))
                    << lat << " " << lon << " " << m;
                EXPECT_EQ(a.Min, b.Min);
                EXPECT_EQ(a.Max, b.Max);
            }
        }
    }
    // The fits do not depend on how many threads share them.
    const std::vector<PlaceTrends> one = GridTrends(grid, 1), three = GridTrends(grid, 3);
    // Runs over all cells, also those without data, whose empty figures compare equal. The match
    // is exact, with no tolerance, since sharing out the cells must not alter any fit.
    for (std::size_t c = 0; c < one.size(); ++c) {
        EXPECT_EQ(one[c].Annual.Slope, three[c].Annual.Slope) << c;
        EXPECT_EQ(one[c].Month[7].MannKendallP, three[c].Month[7].MannKendallP) << c;
    }
}

}  // namespace
}  // namespace cie
