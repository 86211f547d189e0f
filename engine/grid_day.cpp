// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_day.h"

#include "engine/cpu_targets.h"

namespace cie {

// Maps a CPU path to its day kernel; the scalar path, and every path in a build without x86
// kernels, gets the scalar one.
kernels::GridDayKernel GridDayKernelOf(CpuPath path) {
    if constexpr (kX86Kernels) {
        switch (path) {
            case CpuPath::Avx512: return kernels::avx512::AddDay;
            case CpuPath::Avx2: return kernels::avx2::AddDay;
            case CpuPath::Scalar: break;
        }
    }
    return kernels::scalar::AddDay;
}

}  // namespace cie
