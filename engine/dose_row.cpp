// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dose_row.h"

#include "engine/cpu_targets.h"
#include "engine/kernels/dose_row_shape.h"

namespace cie {

// Picks the vector kernel for a CPU path and hands it only rows whose trimmed length is plausible;
// a null kernel or a false result leaves the line to the caller's exact rules.
kernels::DoseRowKernel DoseRowKernelOf(CpuPath path) {
    if constexpr (kX86Kernels) {
        switch (path) {
            case CpuPath::Avx512: return kernels::avx512::ParseDoseRow;
            case CpuPath::Avx2: return kernels::avx2::ParseDoseRow;
            case CpuPath::Scalar: break;
        }
    }
    return nullptr;
}

bool ParseDoseRow(kernels::DoseRowKernel kernel, const char* p, const char* end, float* out) {
    if (!kernel) return false;
    // Blanks after the last dose are never read.
    while (end > p && end[-1] == ' ') --end;
    const std::size_t n = static_cast<std::size_t>(end - p);
    // Sixty-one fields of 5 or 6 bytes with 60 two-blank gaps take 425 to 486 bytes.
    if (n < kernels::kMinRowBytes || n > kernels::kMaxRowBytes) return false;
    return kernel(p, n, out);
}

bool ParseDoseRow(CpuPath path, const char* p, const char* end, float* out) {
    return ParseDoseRow(DoseRowKernelOf(path), p, end, out);
}

}  // namespace cie
