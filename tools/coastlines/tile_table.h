// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of every tile thinned and rounded into the tables of
// coast/tiled_lines.h, and those tables written as C++.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/coastlines/gshhg_bins.h"

namespace cie::gen {

// Degrees. The low-resolution set is itself drawn to about 5 km (0.045
// degrees of latitude); thinning to 0.03 adds less than that: under a pixel
// wherever a degree is drawn up to 30 pixels wide (the Map page's cells are
// 7-12, a global grid's map fewer still), and some 6 pixels at the map
// window's deepest zoom (about 200 pixels a degree), where the data's own
// error shows as 10. It keeps 89% of the shorelines' points; 0.05 would
// save 6% more, and 0.07 (the former European cut) a quarter, but drops
// islands under 7 km whole and blurs a small grid's map.
inline constexpr double kMapLineTolerance = 0.03;

struct TileTable {
    std::vector<std::int16_t> Points;  // lon, lat pairs, hundredths of a degree
    std::vector<std::uint32_t> LineStarts;
    std::vector<std::uint32_t> TileStarts;
    std::vector<std::size_t> Source;  // the input line each line was made from
};

// Each line thinned to `tolerance` degrees, rounded to hundredths (points
// that then repeat dropped) and filed under its tile, in tile order and
// within a tile in the order given. A line that keeps fewer than two points
// is left out. Throws std::invalid_argument for a tile out of range.
TileTable BuildTiles(const std::vector<BinLine>& lines, double tolerance);

// The table as constant arrays and a function `name`() that returns a
// TiledLines over them; the same table gives the same bytes.
void WriteTable(std::ostream& out, const std::string& name, const TileTable& table);

}  // namespace cie::gen
