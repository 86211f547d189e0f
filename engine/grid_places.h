// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places on a data set's own regular grid: its extent, the cell nearest to
// a point, the cells of a region, and their area weights.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/region.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

// The outer edges of the grid's cells, degrees: half a spacing beyond the
// first and last centres (a grid of one centre along an axis: that centre).
struct GridEdges {
    double South = 0, North = 0, West = 0, East = 0;
};
GridEdges EdgesOf(const CfGrid& grid);

// `lon` (degrees east, west negative) as the grid's longitudes run: moved
// by 360 when that brings it within West..East (a grid past 180 E), else
// as it is.
double OnGridLongitude(const GridEdges& edges, double lon);

// The index of the centre nearest to `degrees` among ascending `centres`
// (not empty); the lower of two equally near.
std::size_t NearestIndex(const std::vector<double>& centres, double degrees);

// A cell of the grid by its indexes.
struct GridIndex {
    std::size_t Lat = 0, Lon = 0;
    bool operator==(const GridIndex&) const = default;
};

// The cells whose centres lie within `region` (edges included, longitudes
// as the grid's run), in the grid's order (longitude by longitude,
// latitude fastest), with their area weights, cos(latitude).
struct RegionCells {
    std::vector<std::size_t> Cells;  // indexes into the grid's cells: lon * lats + lat
    std::vector<double> Weights;
};
RegionCells CellsOf(const CfGrid& grid, const Region& region);

}  // namespace cie
