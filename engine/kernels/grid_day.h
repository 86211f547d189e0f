// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop of every grid-day kernel (engine/kernels/kernels.h): one source,
// inlined into a function per path that the compiler vectorises for that
// path's registers. Each cell's figures change as AddValidDose changes a
// record, so any vector width gives the same bits.
#include <cstddef>
#include <cstdint>

#include "engine/kernels/kernels.h"
#include "engine/year_grid.h"

namespace cie::kernels {

// Without branches: an invalid dose adds +0.0 to a sum of positive doses
// (which leaves it as it is) and 0 to the counts, and keeps the minimum and
// maximum. The kernels' files are compiled with -fno-trapping-math (no code
// of ours enables floating-point traps), which lets the compiler turn the
// selections into vector blends. The arrays are distinct: GCC makes use of
// that only for parameters, hence their list.
[[gnu::always_inline]] inline void AddDayToColumns(const float* __restrict slab, std::int32_t dayOne,
                                                   std::int32_t* __restrict totalCount,
                                                   std::int32_t* __restrict monthCount,
                                                   std::int32_t* __restrict monthYears, double* __restrict totalSum,
                                                   double* __restrict monthSum, float* __restrict totalMax,
                                                   float* __restrict totalMin, float* __restrict monthMax,
                                                   float* __restrict monthMin) {
    for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
        const float v = slab[c];
        const bool valid = v > 0.0f;
        const std::int32_t one = valid ? 1 : 0;
        const double add = valid ? static_cast<double>(v) : 0.0;
        monthYears[c] += one & dayOne;
        totalCount[c] += one;
        monthCount[c] += one;
        totalSum[c] += add;
        monthSum[c] += add;
        totalMax[c] = (valid & (v > totalMax[c])) ? v : totalMax[c];
        monthMax[c] = (valid & (v > monthMax[c])) ? v : monthMax[c];
        totalMin[c] = (valid & (v < totalMin[c])) ? v : totalMin[c];
        monthMin[c] = (valid & (v < monthMin[c])) ? v : monthMin[c];
    }
}

[[gnu::always_inline]] inline void AddDayToColumns(const float* slab, std::int32_t dayOne, const MonthColumns& c) {
    AddDayToColumns(slab, dayOne, c.TotalCount, c.MonthCount, c.MonthYears, c.TotalSum, c.MonthSum, c.TotalMax,
                    c.TotalMin, c.MonthMax, c.MonthMin);
}

}  // namespace cie::kernels
