// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --lat and --lon on a data set's own grid: a point in degrees, and the
// cell whose centre is nearest to it.
#include <string>

#include "engine/grid_places.h"

namespace cie::cli {

// Degrees north and east (west negative; decimals allowed, such as 47.25)
// within the outer edges of the grid's cells (engine/grid_places.h); the
// longitude as the grid's run (moved by 360 if that brings it in). Of two
// centres equally near, the southern or western one. Throws InputError
// saying which rule a value breaks.
GridIndex ParseGridCellOption(const std::string& lat, const std::string& lon, const CfGrid& grid);

}  // namespace cie::cli
