// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/grid_cell_option.h"

#include <charconv>
#include <cmath>

#include "export/csv_dialect.h"
#include "viewer/typed_input.h"

namespace cie::cli {

namespace {

// Turns a latitude and a longitude typed in degrees into the index of a grid cell. Each text is
// parsed whole, the longitude is moved onto the grid's own run, both are held against the outer
// cell edges, and only then are the nearest centres looked up. A text that fails a step raises an
// InputError naming its option.
double DegreesOf(const std::string& option, const std::string& text, const char* example) {
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    // The end test catches trailing text such as 47.25x. The isfinite test is needed because
    // from_chars accepts "nan", which would pass both comparisons in CheckWithin.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(x))
        throw InputError{option + " wants degrees" + example + ", got '" + text + "'"};
    return x;
}

void CheckWithin(const std::string& option, const std::string& text, const char* what, double value, double low,
                 double high) {
    if (value < low || value > high)
        throw InputError{option + " " + text + ": " + what + " " + text + " is outside the grid's " + CsvNumber(low) +
                         ".." + CsvNumber(high)};
}

}  // namespace

GridIndex ParseGridCellOption(const std::string& lat, const std::string& lon, const CfGrid& grid) {
    const GridEdges edges = EdgesOf(grid);
    const double y = DegreesOf("--lat", lat, " north, such as 48 or 47.25");
    // Shifted before the range check, which would otherwise refuse a longitude that only lies a
    // full turn away.
    const double x = OnGridLongitude(edges, DegreesOf("--lon", lon, " east, west negative, such as -5 or 10.75"));
    CheckWithin("--lat", lat, "latitude", y, edges.South, edges.North);
    CheckWithin("--lon", lon, "longitude", x, edges.West, edges.East);
    return {NearestIndex(grid.Latitudes, y), NearestIndex(grid.Longitudes, x)};
}

}  // namespace cie::cli
