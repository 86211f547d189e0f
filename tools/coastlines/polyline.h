// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting map lines to a box and thinning them, in degrees.
#include <vector>

namespace cie::gen {

struct Point {
    double Lon = 0;  // degrees east
    double Lat = 0;  // degrees north
};
using Polyline = std::vector<Point>;

struct Box {
    double West, East, South, North;
    bool Contains(Point p) const { return p.Lon >= West && p.Lon <= East && p.Lat >= South && p.Lat <= North; }
};

// The runs of `line` that lie in `box`, each with the neighbouring point
// outside on either end kept, so a drawn run reaches the box's edge.
std::vector<Polyline> ClipToBox(const Polyline& line, const Box& box);

// Douglas-Peucker: the fewest points of `line`, ends kept, such that no
// dropped point lies farther than `tolerance` from the kept line.
Polyline Simplify(const Polyline& line, double tolerance);

}  // namespace cie::gen
