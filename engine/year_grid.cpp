// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_grid.h"

#include <cstring>

namespace cie {

void ClearYearGrid(YearGridArray& grid) { std::memset(grid, 0, sizeof grid); }

}  // namespace cie
