// SPDX-License-Identifier: GPL-3.0-or-later
// The lines within a box as text, for the peer check against the GSHHG
// file read by netCDF4: one "lon lat" a line, a blank line after each piece.
// Usage: coast_dump coast|borders WEST EAST SOUTH NORTH
#include <cstdio>
#include <cstdlib>
#include <string>

#include "coast/lines_within.h"

int main(int argc, char** argv) {
    if (argc != 6 || (std::string(argv[1]) != "coast" && std::string(argv[1]) != "borders")) {
        std::fprintf(stderr, "usage: coast_dump coast|borders WEST EAST SOUTH NORTH\n");
        return 2;
    }
    const cie::LonLatBox box{std::strtod(argv[2], nullptr), std::strtod(argv[3], nullptr),
                             std::strtod(argv[4], nullptr), std::strtod(argv[5], nullptr)};
    const auto pieces = std::string(argv[1]) == "coast" ? cie::CoastlinesWithin(box) : cie::BordersWithin(box);
    for (const cie::LinePiece& piece : pieces) {
        for (const cie::LonLat& p : piece.Points) std::printf("%.2f %.2f\n", p.Lon, p.Lat);
        std::printf("\n");
    }
    return 0;
}
