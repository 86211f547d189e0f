// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value of --region: a box of whole grid cells, S..N,W..E.
#include <string_view>

#include "engine/grid_places.h"
#include "engine/region.h"
#include "viewer/typed_input.h"

namespace cie::cli {

// "S..N,W..E" in whole degrees (west negative), inside the grid, south edge
// not north of the north edge, west edge not east of the east edge. Throws
// InputError saying which rule the text breaks.
Region ParseRegionOption(std::string_view text);

// The same on a data set's own grid: inside the outer edges of its cells
// (engine/grid_places.h), its longitudes as the grid's run (moved by 360 if
// that brings them in), and holding the centre of one of its cells at least.
Region ParseRegionOption(std::string_view text, const CfGrid& grid);

}  // namespace cie::cli
