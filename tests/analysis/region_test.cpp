// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/analysis_runs.h"
#include "engine/grid_climatology.h"
#include "support/grid_box.h"

namespace cie {
namespace {

double Cos(int lat) { return std::cos(lat * std::numbers::pi / 180.0); }

TEST(Region, GridRegionsAreWholeBoxesInsideTheGrid) {
    struct Case {
        const char* Rule;
        cie::Region Region;
        bool Valid;
    };
    const Case cases[] = {
        {"the whole grid", {31, 80, -25, 35}, true},        {"one cell", {50, 50, 0, 0}, true},
        {"south above north", {51, 50, 0, 1}, false},       {"west east of east", {40, 50, 10, 9}, false},
        {"south below the grid", {30, 50, 0, 1}, false},    {"north above the grid", {40, 81, 0, 1}, false},
        {"west outside the grid", {40, 50, -26, 1}, false}, {"east outside the grid", {40, 50, 0, 36}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsGridRegion(c.Region), c.Valid) << c.Rule;
}

TEST(Region, DailyDoseIsTheAreaWeightedMeanOfTheValidCells) {
    auto box = test::EmptyGrid();
    box->At(1, 1, 31, -25) = 1.0f;
    box->At(1, 1, 80, -25) = 2.0f;
    box->At(1, 1, 80, -24) = 0.0f;  // no value
    box->At(1, 2, 31, -25) = 3.0f;
    box->At(1, 2, 80, -24) = -1.0f;  // missing
    box->At(1, 3, 50, 10) = 5.0f;    // outside the region only
    const Region r{31, 80, -25, -24};
    const double want = (Cos(31) * 1.0 + Cos(80) * 2.0) / (Cos(31) + Cos(80));
    struct Case {
        const char* Rule;
        int Day;
        std::optional<float> Dose;
    };
    const Case cases[] = {
        {"two cells, weighted by cos(lat); a 0 cell left out", 1, static_cast<float>(want)},
        {"one valid cell gives its own dose; -1 left out", 2, 3.0f},
        {"a dose outside the box does not count: no dose", 3, std::nullopt},
        {"no cell with a dose: no dose", 4, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionDailyDose(box->Grid, r, 1, c.Day), c.Dose) << c.Rule;
    EXPECT_NEAR(*RegionDailyDose(box->Grid, r, 1, 1), 1.1685, 1e-4) << "pulled towards the larger southern cell";
}

TEST(Region, OneCellRegionFollowsTheCellStatisticsBitForBit) {
    // Random doses with 0, -1 and missing day-1 values: a one-cell region
    // must give exactly what AccumulateLocation gives at that cell.
    std::mt19937 rng(7);
    auto box = test::EmptyGrid();
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            const auto kind = rng() % 8;
            box->At(m, d, 66, 12) = kind == 0 ? 0.0f : kind == 1 ? -1.0f : static_cast<float>(rng() % 100000) / 997.0f;
        }
    StatisticsRecord cell, region;
    for (StatisticsRecord* s : {&cell, &region}) {
        ResetRun(*s);
        s->YearCount = 1;
    }
    AccumulateLocation(cell, box->Grid, 66, 12);
    AccumulateRegion(region, box->Grid, Region{66, 66, 12, 12});
    FinishStatistics(cell);
    FinishStatistics(region);
    EXPECT_EQ(region.TotalCount, cell.TotalCount);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(region.TotalSum), std::bit_cast<std::uint64_t>(cell.TotalSum));
    EXPECT_EQ(region.TotalMin, cell.TotalMin);
    EXPECT_EQ(region.TotalMax, cell.TotalMax);
    EXPECT_EQ(region.TotalAvg, cell.TotalAvg);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(region.MonthYears[m], cell.MonthYears[m]) << m;
        EXPECT_EQ(region.MonthCount[m], cell.MonthCount[m]) << m;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(region.MonthSum[m]), std::bit_cast<std::uint64_t>(cell.MonthSum[m]))
            << m;
        EXPECT_EQ(region.MonthAvg[m], cell.MonthAvg[m]) << m;
        EXPECT_EQ(region.MonthMin[m], cell.MonthMin[m]) << m;
        EXPECT_EQ(region.MonthMax[m], cell.MonthMax[m]) << m;
    }
}

TEST(Region, RunCoversEveryCalendarDayAndCountsAMissingYear) {
    auto full = test::EmptyGrid();
    auto empty = test::EmptyGrid();
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) full->At(m, d, 40, 5) = 2.0f;
    full->At(2, 30, 40, 5) = 2.0f;  // a line for 30 February counts, as for a cell
    const Region r{40, 41, 5, 5};
    // 1999 present, 2000 missing (an empty grid), both read once in order.
    std::vector<std::int32_t> asked;
    const YearGridSource source = [&](std::int32_t year) -> const YearGridArray& {
        asked.push_back(year);
        return year == 1999 ? full->Grid : empty->Grid;
    };
    const RegionStatistics run = RegionStatisticsOf(r, {1999, 2000}, source);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{1999, 2000}));
    EXPECT_EQ(run.Days.size(), 365u + 366u) << "the Gregorian days of 1999 and 2000";
    EXPECT_EQ(run.Days.front().Dose, 2.0f);
    EXPECT_EQ(run.Days.back().Dose, std::nullopt) << "the missing year has no region dose";
    EXPECT_EQ(run.Statistics.YearCount, 2);
    EXPECT_EQ(run.Statistics.MonthSum[1], 62.0) << "January's 31 doses of 2 over the one year whose day 1 held one";
    EXPECT_EQ(run.Statistics.TotalSum, (372.0 * 2.0) / 2.0) << "the annual sum is divided by both years";
    ASSERT_EQ(run.Sums.size(), 2u);
    EXPECT_EQ(run.Sums[0].Month[2], 62.0) << "all 31 grid days of February, 30 and 31 included";
    EXPECT_EQ(run.Sums[1].Annual, std::nullopt) << "a missing year drops out of the trend";
}

TEST(Region, GridSumsAreTheSumsOfEachCellsRecord) {
    // The whole-grid pass keeps sums and counts only; each cell's sums must
    // be bit for bit those of its own record (0, -1 and gaps included).
    std::mt19937 rng(11);
    auto a = test::EmptyGrid(), b = test::EmptyGrid();
    for (auto* box : {a.get(), b.get()})
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                for (const auto& [lat, lon] : {std::pair{31, -25}, std::pair{80, 35}, std::pair{55, 3}}) {
                    const auto kind = rng() % 6;
                    box->At(m, d, lat, lon) = kind == 0   ? 0.0f
                                              : kind == 1 ? -1.0f
                                                          : static_cast<float>(rng() % 99991) / 7.0f;
                }
    const YearGridSource source = [&](std::int32_t year) -> const YearGridArray& {
        return year == 1990 ? a->Grid : b->Grid;
    };
    const std::vector<std::vector<YearSums>> grid = GridSumsOf({1990, 1991}, source);
    for (const auto& [lat, lon] : {std::pair{31, -25}, std::pair{80, 35}, std::pair{55, 3}, std::pair{40, 0}}) {
        const std::vector<YearSums> cell = CellSumsOf({lat, lon}, {1990, 1991}, source);
        const std::vector<YearSums>& fromGrid = grid[static_cast<std::size_t>(GridCellIndex(lat, lon))];
        ASSERT_EQ(fromGrid.size(), cell.size());
        for (std::size_t y = 0; y < cell.size(); ++y) {
            EXPECT_EQ(fromGrid[y].Year, cell[y].Year);
            EXPECT_EQ(fromGrid[y].Annual, cell[y].Annual) << lat << " " << lon;
            for (int m = 1; m <= 12; ++m)
                EXPECT_EQ(fromGrid[y].Month[m], cell[y].Month[m]) << lat << " " << lon << " " << m;
        }
    }  // The fits do not depend on how many threads share them.
    const std::vector<PlaceTrends> one = GridTrends(grid, 1), three = GridTrends(grid, 3);
    for (std::size_t c = 0; c < one.size(); ++c) {
        EXPECT_EQ(one[c].Annual.Slope, three[c].Annual.Slope) << c;
        EXPECT_EQ(one[c].Month[7].MannKendallP, three[c].Month[7].MannKendallP) << c;
    }
}

}  // namespace
}  // namespace cie
