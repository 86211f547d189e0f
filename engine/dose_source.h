// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the doses are read from: the year files NNNN.txt of a data folder,
// a NetCDF data set on the same grid, or one on a grid of its own. Every
// read and every "is this year there" asks through it, so the commands do
// not care which it is; those that read the year files' grid refuse the last.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/netcdf_years.h"
#include "engine/other_grid_years.h"
#include "engine/year_span.h"

namespace cie {

struct DoseSource {
    DoseSource() = default;
    // A folder is a source of its own: its year files.
    DoseSource(std::string dataDir,
               std::shared_ptr<const NetcdfYears> netcdf = {},  // NOLINT(google-explicit-constructor)
               std::shared_ptr<const OtherGridYears> otherGrid = {})
        : DataDir(std::move(dataDir)), Netcdf(std::move(netcdf)), OtherGrid(std::move(otherGrid)) {}

    std::string DataDir;                        // folder of the year files
    std::shared_ptr<const NetcdfYears> Netcdf;  // set: the years come from it instead
    // Set: the years come from this data set on a grid of its own instead.
    std::shared_ptr<const OtherGridYears> OtherGrid;
};

// Whether the source holds the year: its file, or days of it in the data set.
bool HasYear(const DoseSource& source, std::int32_t year);
// The first to the last year of `asked` the source holds; empty when it holds none.
std::optional<YearSpan> YearsWithin(const DoseSource& source, YearSpan asked);
// The years the commands may ask of it: the data set's 1958..2002 for year
// files, the first to the last year with days for a NetCDF data set.
YearSpan SourceYears(const DoseSource& source);
// Whether the source holds any of those years.
bool HoldsYears(const DoseSource& source);
// What a message names for the year: its file, or the data set.
std::string YearLocation(const DoseSource& source, std::int32_t year);

}  // namespace cie
