// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/block_scan.h"
#include "engine/cpu_targets.h"
#include "engine/dose_row.h"
#include "engine/grid_day.h"
#include "engine/year_grid.h"

namespace cie {
namespace {

// The dispatch of every operation: a path must never run a wider path's
// kernel (it would crash on a CPU without that path's instructions).
TEST(KernelDispatch, EachPathRunsItsOwnKernels) {
    EXPECT_EQ(DoseRowKernelOf(CpuPath::Scalar), nullptr);
    EXPECT_EQ(ScanKernelOf(CpuPath::Scalar), &kernels::scalar::ScanBlock);
    EXPECT_EQ(GridDayKernelOf(CpuPath::Scalar), &kernels::scalar::AddDay);
    if (!kX86Kernels) return;
    EXPECT_EQ(DoseRowKernelOf(CpuPath::Avx2), &kernels::avx2::ParseDoseRow);
    EXPECT_EQ(ScanKernelOf(CpuPath::Avx2), &kernels::avx2::ScanBlock);
    EXPECT_EQ(GridDayKernelOf(CpuPath::Avx2), &kernels::avx2::AddDay);
    EXPECT_EQ(DoseRowKernelOf(CpuPath::Avx512), &kernels::avx512::ParseDoseRow);
    EXPECT_EQ(ScanKernelOf(CpuPath::Avx512), &kernels::avx512::ScanBlock);
    EXPECT_EQ(GridDayKernelOf(CpuPath::Avx512), &kernels::avx512::AddDay);
}

TEST(KernelDispatch, ScalarPathTakesNoDoseRow) {
    std::string row = "1.234";
    for (int k = 1; k < kLons; ++k) row += "  1.234";
    std::vector<float> out(static_cast<std::size_t>(kLons * kLats), -7.0f);
    EXPECT_FALSE(ParseDoseRow(CpuPath::Scalar, row.data(), row.data() + row.size(), out.data()));
    EXPECT_EQ(out[0], -7.0f);
}

}  // namespace
}  // namespace cie
