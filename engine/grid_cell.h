// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cell of the grid: the place a command works at.
namespace cie {

// Whole degrees: lat 31..80 N, lon -25..35 E (west negative).
struct GridCell {
    int Lat = 0;
    int Lon = 0;
    bool operator==(const GridCell&) const = default;
};

}  // namespace cie
