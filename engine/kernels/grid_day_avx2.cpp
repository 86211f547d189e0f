// SPDX-License-Identifier: GPL-3.0-or-later
// A day of the grid statistics in 32-byte registers.
#include "engine/cpu_targets.h"
#include "engine/kernels/grid_day.h"

namespace cie::kernels::avx2 {

CIE_AVX2_TARGET void AddDay(const float* slab, std::int32_t dayOne, const MonthColumns& columns) {
    AddDayToColumns(slab, dayOne, columns);
}

}  // namespace cie::kernels::avx2
