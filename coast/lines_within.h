// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coastlines and national borders within a box of the map, from the
// tiles of coast/tiled_lines.h that meet it: a reader asks for the part it
// shows and nothing else is touched.
#include <vector>

#include "coast/tiled_lines.h"

namespace cie {

struct LonLat {
    double Lon = 0;  // degrees east
    double Lat = 0;  // degrees north
};

// West <= East, at most 360 degrees apart, both within -540..540: a box may
// run past 180 E (170..190, 0..360) as a grid across the antimeridian does.
// South <= North within -90..90. Edges included.
struct LonLatBox {
    double West = 0, East = 0, South = 0, North = 0;
};

// A run of one line, in the box's longitudes.
struct LinePiece {
    std::vector<LonLat> Points;  // at least two
};

// The runs of `line` whose segments meet `box`, each segment that only
// touches or crosses the box kept whole, so a drawn run reaches the box's
// edge. A run ends where the line leaves the box.
std::vector<LinePiece> ClipToBox(const std::vector<LonLat>& line, const LonLatBox& box);

// Every line of `lines` that meets `box`, clipped to it (ClipToBox), with
// its longitudes moved by a multiple of 360 into the box: east of 180 E a
// line of the western hemisphere comes with 360 added, so that it joins
// its neighbour west of the antimeridian. A box that spans both ends of the
// world (-180..180) gives each line once. An empty or reversed box, or one
// holding a NaN, gives nothing.
std::vector<LinePiece> LinesWithin(const TiledLines& lines, const LonLatBox& box);

std::vector<LinePiece> CoastlinesWithin(const LonLatBox& box);
std::vector<LinePiece> BordersWithin(const LonLatBox& box);

}  // namespace cie
