// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The normals of every cell as a CF-1.8 climatology (CF 7.4).
#include <span>
#include <string>

#include "engine/normals.h"
#include "engine/year_span.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_file.h"
#include "io/output_target.h"

namespace cie {

// Dimensions time (12 climatological months with climatology_bounds over
// the span), lat and lon: mean_monthly_sum and mean_daily_dose (doubles),
// min_daily_dose and max_daily_dose (floats), all kJ m-2 with _FillValue for
// a missing normal, and years (int), the complete years each used; the
// annual figures on the scalar time annual_time: mean_annual_sum,
// annual_mean_daily_dose, annual_min_daily_dose, annual_max_daily_dose,
// annual_years. `rules` goes into the comment. `normals` by GridCellIndex.
// Closes the file; the caller commits the target. Throws PlatformError when
// it cannot be written.
void WriteClimatologyNetcdf(OutputTarget& target, std::span<const Normals> normals, YearSpan years,
                            const std::string& rules, const FileDescription& description);
// The same on `grid`, `normals` in its cells' order (longitude by
// longitude, latitude fastest, both ascending), `source` the source attribute.
void WriteClimatologyNetcdf(OutputTarget& target, std::span<const Normals> normals, const CfGrid& grid, YearSpan years,
                            const std::string& rules, const FileDescription& description, const std::string& source);

// The same file written a band of latitudes at a time, so that a grid of
// any size is never held whole: the variables chunked by `rowsPerChunk`
// latitudes (0: the library's chunks), a band of as many rows filling whole
// chunks; the normals deflated when `compressed`. Deflating runs inside
// HDF5 on the one thread that may call netcdf-c, while nothing else reads:
// on a global 0.25 degree grid it took 2.3 s, more than the whole
// climatology without it, for a file of 75 MiB instead of 367 MiB.
class ClimatologyNetcdfRows {
public:
    ClimatologyNetcdfRows(OutputTarget& target, const CfGrid& grid, YearSpan years, const std::string& rules,
                          const FileDescription& description, const std::string& source, std::size_t rowsPerChunk,
                          bool compressed);
    // The normals of the latitudes [firstRow, firstRow + rows) of every
    // longitude, normals[lon * rows + row - firstRow].
    void PutRows(std::size_t firstRow, std::size_t rows, std::span<const Normals> normals);
    // The caller commits the target after.
    void Close();

    struct Vars {
        int Sum = -1, MeanDaily = -1, Min = -1, Max = -1, Years = -1;
    };

private:
    NcWriter nc_;
    std::string tempPath_;
    const CfGrid& grid_;
    Vars months_, annual_;
};

}  // namespace cie
