// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/statistics.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/year_grid.h"
#include "engine/year_reader.h"

namespace cie {
namespace {

// Puts hand-written doses through the statistics sequence and checks the resulting record. A run
// starts from a reset record, the test sets YearCount itself, AccumulateLocation adds the doses
// that the grid holds for one cell, and FinishStatistics turns the collected sums into yearly
// means and averages. A run over several years clears and refills the one grid between calls to
// AccumulateLocation, while the record carries the sums on. Most tests use the cell named by these
// two constants.
constexpr int kLat = 50, kLon = 0;

StatisticsRecord Reset() {
    StatisticsRecord s;
    ResetRun(s);
    return s;
}

// Each test fills a grid of its own.
class Statistics : public ::testing::Test {
protected:
    YearReader reader_;
    // A reference into reader_, so reader_ must stay declared above it: members are initialised in
    // the order of their declaration.
    YearGridArray& grid_ = reader_.Grid();
};

TEST_F(Statistics, ResetsGiveTheStartValues) {
    StatisticsRecord s;
    s.TotalSum = 5;
    s.MonthYears[3] = 2;
    s.YearCount = 7;
    // The two resets cover separate halves of the record. ResetTotals touches the totals and
    // leaves the months and YearCount alone, and ResetStatistics further down does the opposite.
    ResetTotals(s);
    EXPECT_EQ(s.MonthYears[3], 2) << "ResetTotals keeps MonthYears";
    EXPECT_EQ(s.YearCount, 7);
    EXPECT_EQ(s.TotalSum, 0);
    // The minimum starts high and the maximum low, so the first dose between -9999 and 9999
    // replaces both.
    EXPECT_EQ(s.TotalMin, 9999.0f);
    EXPECT_EQ(s.TotalMax, -9999.0f);
    s.TotalSum = 5;
    ResetStatistics(s);
    EXPECT_EQ(s.TotalSum, 5) << "ResetStatistics keeps the totals";
    EXPECT_EQ(s.MonthYears[3], 0);
    EXPECT_EQ(s.YearCount, 0);
    EXPECT_EQ(s.MonthMin[12], 9999.0f);
    EXPECT_EQ(s.MonthMax[1], -9999.0f);
}

TEST_F(Statistics, FullMonthOfOneYear) {
    ClearYearGrid(grid_);
    double sum = 0;
    // GridDose returns a reference, so one expression stores the dose and adds it to the sum.
    // Eighths are exact in a float: the doses run from 1.125 to 4.875 and add up to 93, an average
    // of 3, which is why the checks below can ask for equality.
    for (int d = 1; d <= 31; ++d) sum += GridDose(grid_, 1, d, {kLat, kLon}) = 1.0f + static_cast<float>(d) / 8;
    StatisticsRecord s = Reset();
    s.YearCount = 1;
    AccumulateLocation(s, grid_, kLat, kLon);
    EXPECT_EQ(s.MonthCount[1], 31);
    EXPECT_EQ(s.MonthYears[1], 1);
    FinishStatistics(s);
    EXPECT_EQ(s.MonthSum[1], sum);
    EXPECT_EQ(s.MonthAvg[1], static_cast<float>(sum / 31));
    EXPECT_EQ(s.MonthMin[1], 1.125f);
    EXPECT_EQ(s.MonthMax[1], 4.875f);
    EXPECT_EQ(s.TotalSum, sum);
    EXPECT_EQ(s.TotalAvg, static_cast<float>(sum / 31));
}

TEST_F(Statistics, MissingAndNonPositiveDosesAreSkipped) {
    ClearYearGrid(grid_);
    GridDose(grid_, 2, 1, {kLat, kLon}) = -1.0f;  // day 1 not valid: February counts no year
    GridDose(grid_, 2, 2, {kLat, kLon}) = 0.0f;
    GridDose(grid_, 2, 3, {kLat, kLon}) = 4.0f;
    GridDose(grid_, 2, 30, {kLat, kLon}) = 2.0f;  // a day the calendar lacks counts like any other
    StatisticsRecord s = Reset();
    s.YearCount = 1;
    AccumulateLocation(s, grid_, kLat, kLon);
    FinishStatistics(s);
    EXPECT_EQ(s.MonthYears[2], 0);
    // Of the four doses -1 and 0 are skipped, which leaves 4 and 2: a count of 2, a sum of 6 and
    // an average of 3.
    EXPECT_EQ(s.MonthCount[2], 2);
    EXPECT_EQ(s.MonthSum[2], 6.0) << "undivided when no year counted";
    EXPECT_EQ(s.MonthAvg[2], 3.0f);
    EXPECT_EQ(s.MonthMin[2], 2.0f);
    EXPECT_EQ(s.MonthMax[2], 4.0f);
    EXPECT_EQ(s.MonthSum[3], 0.0);
    // A month without doses gets the average 0 instead of a division by its zero count.
    EXPECT_EQ(s.MonthAvg[3], 0.0f);
    EXPECT_EQ(s.MonthMin[3], 9999.0f);
    EXPECT_EQ(s.MonthMax[3], -9999.0f);
}

TEST_F(Statistics, TwoYearsWithDayOneValidOnlyInTheFirst) {
    StatisticsRecord s = Reset();
    s.YearCount = 2;
    ClearYearGrid(grid_);
    GridDose(grid_, 1, 1, {kLat, kLon}) = 2.0f;
    GridDose(grid_, 1, 2, {kLat, kLon}) = 3.0f;
    AccumulateLocation(s, grid_, kLat, kLon);
    ClearYearGrid(grid_);
    // The second year has no dose on 1 January, so MonthYears[1] stays 1 although this dose still
    // joins the sum.
    GridDose(grid_, 1, 2, {kLat, kLon}) = 5.0f;
    AccumulateLocation(s, grid_, kLat, kLon);
    FinishStatistics(s);
    EXPECT_EQ(s.MonthYears[1], 1);
    EXPECT_EQ(s.MonthSum[1], 10.0) << "both years' doses divided by 1";
    // The average divides by the days counted, 2 + 3 + 5 over 3, and not by years.
    EXPECT_EQ(s.MonthAvg[1], 10.0f / 3);
    EXPECT_EQ(s.TotalSum, 5.0) << "divided by YearCount";
}

TEST_F(Statistics, MissingYearLowersTheAnnualSumButNotTheMonthly) {
    StatisticsRecord s = Reset();
    s.YearCount = 2;
    ClearYearGrid(grid_);
    GridDose(grid_, 6, 1, {kLat, kLon}) = 8.0f;
    AccumulateLocation(s, grid_, kLat, kLon);
    ClearYearGrid(grid_);  // the missing year
    AccumulateLocation(s, grid_, kLat, kLon);
    FinishStatistics(s);
    // June's sum is divided by the one year that had a valid first day, 8 / 1, while the annual
    // sum is divided by YearCount, 8 / 2.
    EXPECT_EQ(s.MonthSum[6], 8.0);
    EXPECT_EQ(s.TotalSum, 4.0);
}

TEST_F(Statistics, YearCountZeroOrLessLeavesTheTotalUndivided) {
    for (int years : {0, -10}) {
        StatisticsRecord s = Reset();
        s.YearCount = years;
        ClearYearGrid(grid_);
        GridDose(grid_, 6, 2, {kLat, kLon}) = 8.0f;
        AccumulateLocation(s, grid_, kLat, kLon);
        FinishStatistics(s);
        EXPECT_EQ(s.TotalSum, 8.0) << years;
    }
}

TEST_F(Statistics, MinimumAndMaximumEdges) {
    ClearYearGrid(grid_);
    GridDose(grid_, 4, 2, {kLat, kLon}) = 10000.0f;
    GridDose(grid_, 4, 3, {kLat, kLon}) = 12000.0f;
    GridDose(grid_, 5, 2, {kLat, kLon}) = 7.0f;
    GridDose(grid_, 5, 3, {kLat, kLon}) = 7.0f;
    StatisticsRecord s = Reset();
    AccumulateLocation(s, grid_, kLat, kLon);
    EXPECT_EQ(s.MonthMin[4], 9999.0f) << "doses above 9999 never replace the start minimum";
    EXPECT_EQ(s.MonthMax[4], 12000.0f);
    EXPECT_EQ(s.MonthMax[5], 7.0f);
    // April's doses lie above the start value for the totals as well, so the overall minimum comes
    // from May.
    EXPECT_EQ(s.TotalMin, 7.0f);
}

TEST_F(Statistics, NoValidDoseKeepsStartValuesAndCellsOutsideAddNothing) {
    ClearYearGrid(grid_);
    GridDose(grid_, 1, 1, {kLat, kLon}) = 1.0f;
    StatisticsRecord s = Reset();
    s.YearCount = 1;
    // Longitude 36 and latitude 30 lie just outside the grid, while the third call names a
    // latitude inside it that holds no dose. None of them may pick up the dose stored at 50, 0.
    AccumulateLocation(s, grid_, kLat, 36);
    AccumulateLocation(s, grid_, 30, kLon);
    AccumulateLocation(s, grid_, kLat + 1, kLon);
    FinishStatistics(s);
    EXPECT_EQ(s.TotalCount, 0);
    EXPECT_EQ(s.TotalSum, 0.0);
    EXPECT_EQ(s.TotalAvg, 0.0f);
    EXPECT_EQ(s.TotalMin, 9999.0f);
    EXPECT_EQ(s.TotalMax, -9999.0f);
}

}  // namespace
}  // namespace cie
