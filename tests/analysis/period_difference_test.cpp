// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/period_difference.h"

#include <gtest/gtest.h>

namespace cie {
namespace {

GridStatistics Periods(int first, int last) {
    GridStatistics g;
    g.FirstYear = first;
    g.LastYear = last;
    g.Cells.resize(static_cast<std::size_t>(kCells));
    for (StatisticsRecord& s : g.Cells) {
        ResetRun(s);
    }
    return g;
}

TEST(ComparePeriods, DifferenceIsBMinusAWhereBothCounted) {
    GridStatistics a = Periods(1958, 1967), b = Periods(1993, 2002);
    StatisticsRecord& sa = a.Cells[static_cast<std::size_t>(GridCellIndex(48, 16))];
    StatisticsRecord& sb = b.Cells[static_cast<std::size_t>(GridCellIndex(48, 16))];
    sa.MonthCount[7] = 31, sa.MonthSum[7] = 150.0;
    sb.MonthCount[7] = 31, sb.MonthSum[7] = 162.5;
    sa.MonthCount[12] = 0;  // polar night in A only
    sb.MonthCount[12] = 3, sb.MonthSum[12] = 1.0;
    sa.TotalCount = 31, sa.TotalSum = 700.0;
    sb.TotalCount = 34, sb.TotalSum = 650.0;
    const std::vector<CellChange> changes = ComparePeriods(a, b);
    const CellChange& c = changes[static_cast<std::size_t>(GridCellIndex(48, 16))];
    EXPECT_EQ(c.Month[7].A, 150.0);
    EXPECT_EQ(c.Month[7].B, 162.5);
    EXPECT_EQ(c.Month[7].Difference, 12.5);
    EXPECT_EQ(c.Month[12].Difference, std::nullopt) << "no value in A: no change";
    EXPECT_EQ(c.Month[12].B, std::nullopt);
    EXPECT_EQ(c.Annual.Difference, -50.0) << "a decrease is negative";
    EXPECT_EQ(changes[0].Annual.Difference, std::nullopt) << "a cell without any dose";
}

}  // namespace
}  // namespace cie
