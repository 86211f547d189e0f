// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_climatology.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "engine/year_file.h"
#include "engine/year_reader.h"
#include "support/files.h"
#include "support/random_years.h"
#include "text/platform_error.h"

namespace cie {
namespace {

// Every field, floats compared by their bits.
void ExpectSameRecord(const StatisticsRecord& got, const StatisticsRecord& want, int lat, int lon) {
    // Comparing bits is stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN with the
    // same bits. bit_cast requires equal sizes, so 8-byte fields go through a 64-bit integer and
    // the others through a 32-bit one.
    const auto bits = [](auto x) {
        if constexpr (sizeof(x) == 8)
            return std::bit_cast<std::uint64_t>(x);
        else
            return std::bit_cast<std::uint32_t>(x);
    };
    SCOPED_TRACE("cell " + std::to_string(lat) + " N " + std::to_string(lon) + " E");
    EXPECT_EQ(got.TotalCount, want.TotalCount);
    EXPECT_EQ(bits(got.TotalSum), bits(want.TotalSum));
    EXPECT_EQ(bits(got.TotalAvg), bits(want.TotalAvg));
    EXPECT_EQ(bits(got.TotalMax), bits(want.TotalMax));
    EXPECT_EQ(bits(got.TotalMin), bits(want.TotalMin));
    EXPECT_EQ(got.YearCount, want.YearCount);
    // Months count from 1; the element at index 0 is not compared.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        EXPECT_EQ(got.MonthCount[m], want.MonthCount[m]);
        EXPECT_EQ(got.MonthYears[m], want.MonthYears[m]);
        EXPECT_EQ(bits(got.MonthSum[m]), bits(want.MonthSum[m]));
        EXPECT_EQ(bits(got.MonthAvg[m]), bits(want.MonthAvg[m]));
        EXPECT_EQ(bits(got.MonthMax[m]), bits(want.MonthMax[m]));
        EXPECT_EQ(bits(got.MonthMin[m]), bits(want.MonthMin[m]));
    }
}

void ExpectSameGrid(const std::vector<StatisticsRecord>& got, const std::vector<StatisticsRecord>& want) {
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const auto at = static_cast<std::size_t>(GridCellIndex(lat, lon));
            ExpectSameRecord(got[at], want[at], lat, lon);
            // HasFailure covers the whole running test, so a check that failed before this call
            // also ends the loop after its first cell.
            if (::testing::Test::HasFailure()) return;  // one cell tells the story
        }
    }
}

// Start values for the one-cell path. The caller passes the length of the span, not the number of
// files found: 1990 to 1993 makes 4 even though 1991 has no file.
std::vector<StatisticsRecord> FreshCells(std::int32_t yearCount) {
    std::vector<StatisticsRecord> cells(static_cast<std::size_t>(kCells));
    for (StatisticsRecord& s : cells) {
        ResetStatistics(s);
        ResetTotals(s);
        s.YearCount = yearCount;
    }
    return cells;
}

// The one-cell path for every cell: what Read years computes at each cell.
void AccumulateEachCell(const YearGridArray& grid, std::vector<StatisticsRecord>& cells) {
    for (int lat = kFirstLat; lat <= kLastLat; ++lat)
        for (int lon = kFirstLon; lon <= kLastLon; ++lon)
            AccumulateLocation(cells[static_cast<std::size_t>(GridCellIndex(lat, lon))], grid, lat, lon);
}

// The index is (lon + 25) * 50 + (lat - 31). The last cell, 80 N 35 E, thus gets 60 * 50 + 49 =
// 3049, which makes kCells 3050.
TEST(GridClimatology, CellIndexFollowsTheGridOrder) {
    EXPECT_EQ(GridCellIndex(31, -25), 0);
    EXPECT_EQ(GridCellIndex(32, -25), 1) << "latitude fastest, as in the grid";
    EXPECT_EQ(GridCellIndex(31, -24), 50);
    EXPECT_EQ(GridCellIndex(80, 35), kCells - 1);
    YearReader reader;
    YearGridArray& grid = reader.Grid();
    // The same index has to work as an offset into the doses of one day: 45 N 7 E lies 32 * 50 +
    // 14 = 1614 floats after the first cell.
    EXPECT_EQ(&grid[0][0][0][0] + GridCellIndex(45, 7), &GridDose(grid, 1, 1, {45, 7}));
}

TEST(GridClimatology, AccumulatingTheGridMatchesEveryCellBitForBit) {
    // Whole grids of random values, every cell and every day (those the
    // calendar lacks included), over three years.
    std::mt19937 rng(7);
    // The fixed seed makes a failure repeatable. Draws below -0.25 become -1 and the rest up to 0
    // become 0; positive ones are scaled by powers of two from 1/512 to 4096, so 1.5 with decade 4
    // becomes 1.5 * 2^12 = 6144. With sizes this far apart, rounding can reveal a different order
    // of additions.
    std::uniform_real_distribution<float> dose(-0.5f, 3.0f);
    std::uniform_int_distribution<int> decade(-3, 4);
    std::vector<StatisticsRecord> grid = FreshCells(3), each = FreshCells(3);
    YearReader reader;
    YearGridArray& doses = reader.Grid();
    for (int year = 0; year < 3; ++year) {
        float* all = &doses[0][0][0][0];
        for (std::size_t i = 0; i < sizeof(YearGridArray) / sizeof(float); ++i) {
            const float v = dose(rng);
            all[i] = v <= 0.0f ? (v < -0.25f ? -1.0f : 0.0f) : std::ldexp(v, 3 * decade(rng));
        }
        AccumulateGrid(doses, grid);
        AccumulateEachCell(doses, each);
    }
    // Finished once, after the last year, because the sums must be complete before averages are
    // made from them.
    for (auto* cells : {&grid, &each})
        for (StatisticsRecord& s : *cells) FinishStatistics(s);
    ExpectSameGrid(grid, each);
}

// Tests on real files: each writes its year files into dir_ first and then lets reader_ read them
// from there.
class GridClimatologyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder();
        reader_.DataDir = dir_.string();
    }
    std::filesystem::path dir_;
    YearReader reader_;
};

TEST_F(GridClimatologyFiles, SpanWithAMissingYearMatchesTheOneCellPath) {
    // 1991 has no file; the others have gaps, 0 and -1 doses, 30 February.
    for (const int year : {1990, 1992, 1993})
        test::WriteYearFile(dir_, year, test::RandomYearText(year, static_cast<std::uint32_t>(year)));
    std::vector<std::int32_t> started;
    // The callback must be told of 1991 too, although that year has no file.
    const GridStatistics stats =
        ComputeGridStatistics(reader_, {1990, 1993}, [&](std::int32_t y) { started.push_back(y); });
    EXPECT_EQ(started, (std::vector<std::int32_t>{1990, 1991, 1992, 1993})) << "every year read once, in order";
    EXPECT_EQ(stats.FirstYear, 1990);
    EXPECT_EQ(stats.LastYear, 1993);
    ASSERT_EQ(stats.Cells.size(), static_cast<std::size_t>(kCells));

    std::vector<StatisticsRecord> each = FreshCells(4);
    // The grid holds one year at a time, so each year is added to the cells before the next is
    // read into the same reader.
    for (int year = 1990; year <= 1993; ++year) {
        ReadYearFile(reader_, year, [](int) {});
        AccumulateEachCell(reader_.Grid(), each);
    }
    for (StatisticsRecord& s : each) FinishStatistics(s);
    ExpectSameGrid(stats.Cells, each);
    EXPECT_EQ(CellStatistics(stats, 50, 0).YearCount, 4) << "the missing year still counts";
}

TEST_F(GridClimatologyFiles, BackwardSpanReadsNothingAndLeavesSumsUndivided) {
    // The file for 1990 exists, so nothing is read because of the backward span and not for want
    // of data.
    test::WriteYearFile(dir_, 1990, test::RandomYearText(1990, 1));
    std::vector<std::int32_t> started;
    const GridStatistics stats =
        ComputeGridStatistics(reader_, {1993, 1990}, [&](std::int32_t y) { started.push_back(y); });
    EXPECT_TRUE(started.empty());
    const StatisticsRecord& s = CellStatistics(stats, 31, -25);
    // The count is last - first + 1, here 1990 - 1993 + 1 = -2. The minima and maxima below are
    // still the start values, which any real dose would have replaced.
    EXPECT_EQ(s.YearCount, -2);
    EXPECT_EQ(s.TotalSum, 0.0);
    EXPECT_EQ(s.TotalMin, 9999.0f);
    EXPECT_EQ(s.TotalMax, -9999.0f);
    EXPECT_EQ(s.MonthMin[7], 9999.0f);
}

TEST_F(GridClimatologyFiles, OverflowInAYearFileEndsTheRun) {
    auto doses = test::NumberedDoses(61);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38. The error must leave
    // ComputeGridStatistics as an exception and not end as an infinite dose in the sums.
    doses[3] = "1e39";
    test::WriteYearFile(dir_, 1990, test::RegularLine(1990, 1, 1, "45.0", doses) + "\r\n");
    try {
        ComputeGridStatistics(reader_, {1990, 1990});
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
}

}  // namespace
}  // namespace cie
