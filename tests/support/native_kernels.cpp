// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels of kernel_tests: those the dispatch picks for each CPU path
// this machine runs.
#include "engine/block_scan.h"
#include "engine/dose_row.h"
#include "engine/grid_day.h"
#include "support/cpu_paths.h"
#include "support/kernel_lists.h"

namespace cie::test {

namespace {

// The kernel `of` gives for each runnable path (none where it gives nullptr).
template <typename Kernel>
std::vector<NamedKernel<Kernel>> KernelsOf(Kernel (*of)(CpuPath)) {
    std::vector<NamedKernel<Kernel>> list;
    for (CpuPath path : RunnableCpuPaths())
        if (const Kernel kernel = of(path)) list.push_back({CpuPathName(path), kernel});
    return list;
}

}  // namespace

std::vector<NamedKernel<kernels::DoseRowKernel>> DoseRowKernels() { return KernelsOf(DoseRowKernelOf); }
std::vector<NamedKernel<kernels::ScanKernel>> ScanKernels() { return KernelsOf(ScanKernelOf); }
std::vector<NamedKernel<kernels::GridDayKernel>> GridDayKernels() { return KernelsOf(GridDayKernelOf); }

}  // namespace cie::test
