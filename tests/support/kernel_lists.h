// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kernels of each operation that the exactness tests (dose_row_test,
// block_scan_test, grid_day_test) hold to the rules. The same tests build
// twice: kernel_tests with the kernels of the CPU paths this machine runs,
// as the dispatch picks them (support/native_kernels.cpp), and
// emulated_kernel_tests with the AVX-512 kernels built against SIMDe
// (emulated/emulated_kernels.cpp), which run on any x86-64. Named for the
// test names: "scalar", "avx2", "avx512", "emulated_avx512".
#include <ostream>
#include <string>
#include <vector>

#include "engine/kernels/kernels.h"

namespace cie::test {

template <typename Kernel>
struct NamedKernel {
    std::string Name;
    Kernel Run;
};

// A failing test names its kernel.
template <typename Kernel>
void PrintTo(const NamedKernel<Kernel>& kernel, std::ostream* out) {
    *out << kernel.Name;
}

// For INSTANTIATE_TEST_SUITE_P: the kernel's name as the test's.
struct KernelName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.Name;
    }
};

std::vector<NamedKernel<kernels::DoseRowKernel>> DoseRowKernels();
std::vector<NamedKernel<kernels::ScanKernel>> ScanKernels();
std::vector<NamedKernel<kernels::GridDayKernel>> GridDayKernels();

}  // namespace cie::test
