// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A region: a box of whole grid cells.
#include "engine/year_grid.h"

namespace cie {

// Whole degrees, both bounds included: lat South..North (31..80 N),
// lon West..East (-25..35 E). Valid when IsGridRegion says so.
struct Region {
    int South = 0;
    int North = 0;
    int West = 0;
    int East = 0;
    bool operator==(const Region&) const = default;
};

// Inside the grid and not given backwards.
bool IsGridRegion(const Region& r);

}  // namespace cie
