// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Coastlines and national borders over the map's box, built into the
// program from GSHHG (Wessel and Smith, LGPL-3) by tools/coastlines at build
// time: nothing is read at run time.
#include <cstddef>
#include <cstdint>

namespace cie {

// Line k runs over Points[2*Starts[k] .. 2*Starts[k+1]), each point a pair
// (longitude, latitude) in hundredths of a degree, east and north positive.
struct MapLines {
    const std::int16_t* Points;
    const std::uint32_t* Starts;
    std::size_t Count;
};

MapLines Coastlines();
MapLines Borders();

}  // namespace cie
