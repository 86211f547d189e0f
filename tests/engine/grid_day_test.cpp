// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/statistics.h"
#include "support/kernel_lists.h"

namespace cie {
namespace {

// Adds a month of random daily doses to each cell in two ways and expects the same statistics, bit
// for bit. A day's slab goes to the kernel under test, which updates flat columns with one entry
// per cell, and through AddValidDose, one record at a time. Both sides start from the same record,
// and column entry c is compared with record c only after the last day.
constexpr auto kCellCount = static_cast<std::size_t>(kCells);

// One month's columns of every cell, as GridColumns keeps them.
struct Columns {
    std::vector<std::int32_t> TotalCount, MonthCount, MonthYears;
    std::vector<double> TotalSum, MonthSum;
    std::vector<float> TotalMax, TotalMin, MonthMax, MonthMin;

    // Index 1 is the month that the test also passes to AddValidDose; the two must stay the same.
    explicit Columns(const StatisticsRecord& s)
        : TotalCount(kCellCount, s.TotalCount),
          MonthCount(kCellCount, s.MonthCount[1]),
          MonthYears(kCellCount, s.MonthYears[1]),
          TotalSum(kCellCount, s.TotalSum),
          MonthSum(kCellCount, s.MonthSum[1]),
          TotalMax(kCellCount, s.TotalMax),
          TotalMin(kCellCount, s.TotalMin),
          MonthMax(kCellCount, s.MonthMax[1]),
          MonthMin(kCellCount, s.MonthMin[1]) {}
    // The list is filled by position and neighbours share a type, so two swapped entries would
    // still compile.
    kernels::MonthColumns Pointers() {
        return {TotalCount.data(), MonthCount.data(), MonthYears.data(), TotalSum.data(), MonthSum.data(),
                TotalMax.data(),   TotalMin.data(),   MonthMax.data(),   MonthMin.data()};
    }
};

class GridDayKernel : public ::testing::TestWithParam<test::NamedKernel<kernels::GridDayKernel>> {};

INSTANTIATE_TEST_SUITE_P(Kernels, GridDayKernel, ::testing::ValuesIn(test::GridDayKernels()), test::KernelName());

TEST_P(GridDayKernel, AddsEveryCellsDosesAsAValidDoseIsAddedToItsRecord) {
    // A month of random slabs: doses across many decades, with every value
    // that is no valid dose (0, -0, negative, NaN) and the extremes of a float.
    std::mt19937 rng(1958);
    std::uniform_real_distribution<float> dose(0.0f, 8.0f);
    const float special[] = {0.0f,
                             -0.0f,
                             -1.0f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             1e-30f};
    const StatisticsRecord start = StartOfRun(1);
    Columns columns(start);
    std::vector<StatisticsRecord> cells(kCellCount, start);
    std::vector<float> slab(kCellCount);
    for (int d = 1; d <= kDays; ++d) {
        // About one cell in four takes a special value. The others get a dose below 8 scaled by a
        // power of two from -4 to 4, so 5 can become 0.3125 or 80. The cast comes before the
        // subtraction because rng() is unsigned and 0 - 4 would wrap.
        for (float& v : slab)
            v = rng() % 4 == 0 ? special[rng() % std::size(special)]
                               : std::ldexp(dose(rng), static_cast<int>(rng() % 9) - 4);
        // The kernel gets 1 on the first day and 0 afterwards instead of the day itself, and
        // MonthYears must still agree with the records.
        GetParam().Run(slab.data(), d == 1 ? 1 : 0, columns.Pointers());
        // NaN > 0 is false, so this one comparison also keeps NaN out of the records.
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (slab[c] > 0.0f) AddValidDose(cells[c], 1, d, slab[c]);
    }
    // Comparing bit patterns tells 0 from -0 and lets equal NaNs match, which == on floating point
    // would not do.
    const auto bits = [](auto x) {
        if constexpr (sizeof(x) == 8)
            return std::bit_cast<std::uint64_t>(x);
        else
            return std::bit_cast<std::uint32_t>(x);
    };
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const StatisticsRecord& s = cells[c];
        SCOPED_TRACE("cell " + std::to_string(c));
        ASSERT_EQ(columns.TotalCount[c], s.TotalCount);
        ASSERT_EQ(columns.MonthCount[c], s.MonthCount[1]);
        ASSERT_EQ(columns.MonthYears[c], s.MonthYears[1]);
        ASSERT_EQ(bits(columns.TotalSum[c]), bits(s.TotalSum));
        ASSERT_EQ(bits(columns.MonthSum[c]), bits(s.MonthSum[1]));
        ASSERT_EQ(bits(columns.TotalMax[c]), bits(s.TotalMax));
        ASSERT_EQ(bits(columns.TotalMin[c]), bits(s.TotalMin));
        ASSERT_EQ(bits(columns.MonthMax[c]), bits(s.MonthMax[1]));
        ASSERT_EQ(bits(columns.MonthMin[c]), bits(s.MonthMin[1]));
    }
}

}  // namespace
}  // namespace cie
