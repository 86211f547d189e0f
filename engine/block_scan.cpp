// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_scan.h"

#include "engine/cpu_targets.h"
#include "engine/kernels/kernels.h"

namespace cie {

// Chooses the scan kernel for a CPU path and runs it. The path is not checked against the
// processor here, so the caller passes one it can run.
kernels::ScanKernel ScanKernelOf(CpuPath path) {
    if constexpr (kX86Kernels) {
        switch (path) {
            case CpuPath::Avx512: return kernels::avx512::ScanBlock;
            case CpuPath::Avx2: return kernels::avx2::ScanBlock;
            case CpuPath::Scalar: break;
        }
    }
    // Builds without the x86 kernels end here for every path.
    return kernels::scalar::ScanBlock;
}

std::size_t ScanBlock(CpuPath path, const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect) {
    return ScanKernelOf(path)(block, n, lineEnds, suspect);
}

}  // namespace cie
