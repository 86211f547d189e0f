// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels of emulated_kernel_tests: the AVX-512 ones, built against SIMDe.
#include "emulated/kernels.h"
#include "support/kernel_lists.h"

namespace cie::test {

std::vector<NamedKernel<kernels::DoseRowKernel>> DoseRowKernels() {
    return {{"emulated_avx512", kernels::emulated_avx512::ParseDoseRow}};
}
std::vector<NamedKernel<kernels::ScanKernel>> ScanKernels() {
    return {{"emulated_avx512", kernels::emulated_avx512::ScanBlock}};
}
std::vector<NamedKernel<kernels::GridDayKernel>> GridDayKernels() {
    return {{"emulated_avx512", kernels::emulated_avx512::AddDay}};
}

}  // namespace cie::test
