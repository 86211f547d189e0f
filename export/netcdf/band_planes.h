// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A band of latitudes of per-cell figures, as the streamed analyses give them
// (longitude by longitude, latitude fastest), put into a file's twelve month
// planes (month, lat, lon) and its annual plane (lat, lon), whose rows run
// latitude outer, longitude inner. `Values` holds the planes of one kind of
// figure (the normals, the changes): Values(n), Place(at, figure), Put(nc,
// vars, start, count); a cell has Month[1..12] and Annual.
#include <cstddef>
#include <span>

#include "engine/year_grid.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

template <typename Values, typename Vars, typename Cell>
void PutBandPlanes(NcWriter& nc, const Vars& months, const Vars& annual, std::size_t lons, std::size_t firstRow,
                   std::size_t rows, std::span<const Cell> cells) {
    const std::size_t planeSize = rows * lons;
    Values monthly(static_cast<std::size_t>(kMonths) * planeSize), annualValues(planeSize);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t lon = 0; lon < lons; ++lon) {
            const Cell& c = cells[lon * rows + row];
            const std::size_t place = row * lons + lon;
            for (int m = 1; m <= kMonths; ++m)
                monthly.Place(static_cast<std::size_t>(m - 1) * planeSize + place, c.Month[m]);
            annualValues.Place(place, c.Annual);
        }
    }
    const std::size_t monthStart[3] = {0, firstRow, 0}, monthCount[3] = {static_cast<std::size_t>(kMonths), rows, lons};
    const std::size_t annualStart[2] = {firstRow, 0}, annualCount[2] = {rows, lons};
    monthly.Put(nc, months, monthStart, monthCount);
    annualValues.Put(nc, annual, annualStart, annualCount);
}

}  // namespace cie
