// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_places.h"

#include <cmath>
#include <numbers>

namespace cie {

namespace {

// The edges of ascending centres.
std::pair<double, double> AxisEdges(const std::vector<double>& centres) {
    if (centres.empty()) return {0, 0};
    if (centres.size() == 1) return {centres.front(), centres.front()};
    // Each end uses the spacing next to it, so centres 10, 12, 14 give the edges 9 and 15.
    const double first = centres.front() - (centres[1] - centres[0]) / 2;
    const double last = centres.back() + (centres.back() - centres[centres.size() - 2]) / 2;
    return {first, last};
}

}  // namespace

GridEdges EdgesOf(const CfGrid& grid) {
    const auto [south, north] = AxisEdges(grid.Latitudes);
    const auto [west, east] = AxisEdges(grid.Longitudes);
    return {south, north, west, east};
}

double OnGridLongitude(const GridEdges& edges, double lon) {
    // The unturned value is tried first, so a longitude already inside stays put. With edges -0.5
    // and 359.5, -170 fails and 190 is returned.
    for (const double turned : {lon, lon + 360.0, lon - 360.0})
        if (turned >= edges.West && turned <= edges.East) return turned;
    return lon;
}

std::size_t NearestIndex(const std::vector<double>& centres, double degrees) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < centres.size(); ++i)
        if (std::abs(centres[i] - degrees) < std::abs(centres[best] - degrees)) best = i;
    return best;
}

RegionCells CellsOf(const CfGrid& grid, const Region& region) {
    RegionCells cells;
    const std::size_t lats = grid.Latitudes.size();
    for (std::size_t lon = 0; lon < grid.Longitudes.size(); ++lon) {
        const double x = grid.Longitudes[lon];
        // Longitudes are compared as they stand, without a turn by 360.
        if (x < region.West || x > region.East) continue;
        for (std::size_t lat = 0; lat < lats; ++lat) {
            const double y = grid.Latitudes[lat];
            if (y < region.South || y > region.North) continue;
            // With 50 latitudes, longitude 2 and latitude 3 give 2 * 50 + 3 = 103. Both vectors
            // grow together, so a weight belongs to the cell at its own position.
            cells.Cells.push_back(lon * lats + lat);
            // On a regular grid a cell narrows towards the pole: at 60 degrees it weighs 0.5, at
            // the equator 1.
            cells.Weights.push_back(std::cos(y * std::numbers::pi / 180.0));
        }
    }
    return cells;
}

}  // namespace cie
