// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which kernel adds a day of the grid statistics (GridColumns::AddYear).
#include "engine/cpu_path.h"
#include "engine/kernels/kernels.h"

namespace cie {

// The grid-day kernel of `path` (engine/kernels/); never a wider path's.
kernels::GridDayKernel GridDayKernelOf(CpuPath path);

}  // namespace cie
