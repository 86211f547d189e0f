// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dose_row.h"

#include "engine/dose_row_shape.h"

namespace cie {

bool ParseDoseRow(CpuPath path, const char* p, const char* end, float* out) {
    if (path == CpuPath::Scalar) return false;
    // Blanks after the last dose are never read.
    while (end > p && end[-1] == ' ') --end;
    const std::size_t n = static_cast<std::size_t>(end - p);
    if (n < dose_row_detail::kMinRowBytes || n > dose_row_detail::kMaxRowBytes) return false;
#if defined(__x86_64__)
    if (path == CpuPath::Avx512) return dose_row_detail::ParseAvx512(p, n, out);
    return dose_row_detail::ParseAvx2(p, n, out);
#else
    (void)out;
    return false;
#endif
}

}  // namespace cie
