// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/coastlines/polyline.h"

#include <cmath>
#include <cstddef>

namespace cie::gen {

// Thins a polyline by splitting it where it strays most: Simplify marks both ends, Keep marks the
// farthest point of a span while it lies beyond the tolerance, and the marked points are copied
// out in order. Distances are planar, with longitude not scaled by latitude.
double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.Lon - a.Lon, dy = b.Lat - a.Lat;
    const double length2 = dx * dx + dy * dy;
    // Coinciding ends, as in a closed ring, give no direction to project on; t = 0 then measures
    // to that one point, so a ring still splits.
    double t = length2 > 0 ? ((p.Lon - a.Lon) * dx + (p.Lat - a.Lat) * dy) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.Lon - (a.Lon + t * dx), p.Lat - (a.Lat + t * dy));
}

namespace {

void Keep(const Polyline& line, std::size_t first, std::size_t last, double tolerance, std::vector<bool>& kept) {
    // An explicit stack: a long coast would recurse deeply.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        double farthest = 0;
        std::size_t index = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = DistanceToSegment(line[i], line[a], line[b]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        // With a tolerance of zero or more, index lies strictly between a and b here, so both new
        // spans are shorter and the loop ends.
        if (farthest > tolerance) {
            kept[index] = true;
            stack.push_back({a, index});
            stack.push_back({index, b});
        }
    }
}

}  // namespace

Polyline Simplify(const Polyline& line, double tolerance) {
    if (line.size() < 3) return line;
    std::vector<bool> kept(line.size(), false);
    kept.front() = kept.back() = true;
    Keep(line, 0, line.size() - 1, tolerance, kept);
    Polyline out;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (kept[i]) out.push_back(line[i]);
    return out;
}

}  // namespace cie::gen
