// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world's coastlines and national borders as the build stores them in
// the program: GSHHG (Wessel and Smith, LGPL-3), low resolution, thinned by
// tools/coastlines and cut into tiles of 10 x 10 degrees, so that a reader
// takes only the tiles that meet the box it shows. Nothing is read at run
// time: the tables are compiled in, and only the tiles asked for are
// touched.
#include <cstdint>

namespace cie {

inline constexpr int kLineTileDegrees = 10;
inline constexpr int kLineTileCols = 36;  // west to east from 180 W
inline constexpr int kLineTileRows = 18;  // south to north from 90 S
inline constexpr int kLineTiles = kLineTileCols * kLineTileRows;

// Tile t = row * kLineTileCols + col covers longitudes -180 + 10 col ..
// -170 + 10 col and latitudes -90 + 10 row .. -80 + 10 row (edges
// included) and holds lines TileStarts[t] .. TileStarts[t + 1]. Line k runs
// over points LineStarts[k] .. LineStarts[k + 1], point i being
// (Points[2 i], Points[2 i + 1]) = (longitude, latitude) in hundredths of a
// degree, east and north positive. Every point of a line lies within its
// tile, so longitudes stay within -18000..18000 and fit 16 bits; a reader
// that shows a box past 180 E adds 360 degrees after widening them.
struct TiledLines {
    const std::int16_t* Points;
    const std::uint32_t* LineStarts;
    const std::uint32_t* TileStarts;  // kLineTiles + 1 entries
};

TiledLines CoastlineTiles();
TiledLines BorderTiles();

}  // namespace cie
