// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a binned GSHHG file (NetCDF): its shorelines or borders of
// one level, each within the 10-degree bin it was stored in.
#include <string>
#include <vector>

#include "tools/coastlines/polyline.h"

namespace cie::gen {

struct BinLine {
    int Tile = 0;   // the bin as a tile of coast/tiled_lines.h
    Polyline Line;  // degrees; longitudes within the tile, -180..180
};

// The segments of level 1 (the sea's shore; land borders) in the file's
// order. Throws std::runtime_error naming the file when it cannot be read
// or its bins are not the tiles' 10 degrees.
std::vector<BinLine> ReadShorelines(const std::string& path);
std::vector<BinLine> ReadBorders(const std::string& path);

}  // namespace cie::gen
