// SPDX-License-Identifier: GPL-3.0-or-later
// A day of the grid statistics in the build's baseline registers (SSE2 on x86-64).
#include "engine/kernels/grid_day.h"

namespace cie::kernels::scalar {

void AddDay(const float* slab, std::int32_t dayOne, const MonthColumns& columns) {
    AddDayToColumns(slab, dayOne, columns);
}

}  // namespace cie::kernels::scalar
