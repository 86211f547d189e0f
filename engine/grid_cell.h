// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cell of the grid: the place a command works at.
#include <cstddef>

namespace cie {

// Whole degrees: lat 31..80 N, lon -25..35 E (west negative).
struct GridCell {
    int Lat = 0;
    int Lon = 0;
    bool operator==(const GridCell&) const = default;
};

// A cell of any grid, as the steps work at it: its row and column (indexes
// of the grid's latitudes south to north and longitudes west to east) and
// its centre in degrees north and east, which their texts name. On the
// year files' grid the centre is the cell's whole degrees.
struct CellPlace {
    std::size_t Row = 0;
    std::size_t Column = 0;
    double Lat = 0;
    double Lon = 0;
    bool operator==(const CellPlace&) const = default;
};

}  // namespace cie
