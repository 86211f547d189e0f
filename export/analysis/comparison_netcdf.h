// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared, as a NetCDF file.
#include <span>
#include <string>

#include "engine/period_difference.h"
#include "engine/year_span.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_file.h"
#include "io/output_target.h"

namespace cie {

// The comparison as `target`'s CF-1.8 NetCDF-4 file, laid out as a
// climatology of period B (as `cdo sub` of two climatologies keeps the
// first's time): time(12) with climatology_bounds over B, and
// climatology_bounds_a over A; monthly_sum_change(time, lat, lon) and, on
// the scalar annual_time, annual_sum_change(lat, lon), doubles in kJ m-2
// with _FillValue where either normal is missing; the complete years of
// each period (years_a, years_b, annual_years_a, annual_years_b) and
// Welch's p (welch_p, annual_welch_p). `rules` goes into the comment.
// Closes the file; the caller commits the target. Throws PlatformError when
// it cannot be written.
void WriteComparisonNetcdf(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                           const std::string& rules, const FileDescription& description);

// The same file on `grid` written a band of latitudes at a time, so that a
// grid of any size is never held whole: the variables chunked by
// `rowsPerChunk` latitudes (0: the library's chunks), `source` the source
// attribute.
class ComparisonNetcdfRows {
public:
    ComparisonNetcdfRows(OutputTarget& target, const CfGrid& grid, YearSpan a, YearSpan b, const std::string& rules,
                         const FileDescription& description, const std::string& source, std::size_t rowsPerChunk);
    // The changes of the latitudes [firstRow, firstRow + rows) of every
    // longitude, changes[lon * rows + row - firstRow].
    void PutRows(std::size_t firstRow, std::size_t rows, std::span<const CellChange> changes);
    // The caller commits the target after.
    void Close();

    struct Vars {
        int Change = -1, P = -1, YearsA = -1, YearsB = -1;
    };

private:
    NcWriter nc_;
    const CfGrid& grid_;
    Vars months_, annual_;
};

}  // namespace cie
