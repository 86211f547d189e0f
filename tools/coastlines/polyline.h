// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thinning map lines, in degrees.
#include <vector>

namespace cie::gen {

struct Point {
    double Lon = 0;  // degrees east
    double Lat = 0;  // degrees north
};
using Polyline = std::vector<Point>;

// Douglas-Peucker: the fewest points of `line`, ends kept, such that no
// dropped point lies farther than `tolerance` from the kept line.
Polyline Simplify(const Polyline& line, double tolerance);

// How far `p` lies from the segment a-b, in degrees.
double DistanceToSegment(Point p, Point a, Point b);

}  // namespace cie::gen
