// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the whole-grid analyses make of a GridClimate: every cell's trends,
// and two periods compared.
#include <vector>

#include "engine/grid_climate.h"
#include "engine/period_difference.h"
#include "engine/place_trends.h"

namespace cie {

// One per processor: the fits are independent and need no I/O.
int DefaultFitThreads();

// Every cell's trends, by GridCellIndex, fitted on `threads` threads (each
// cell's figures do not depend on how many).
std::vector<PlaceTrends> GridTrends(const GridClimate& climate, int threads = 1);

// B - A at every cell, by GridCellIndex.
std::vector<CellChange> ComparePeriods(const GridClimate& a, const GridClimate& b);

}  // namespace cie
