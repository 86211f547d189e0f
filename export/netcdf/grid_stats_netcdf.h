// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-grid climatology as a NetCDF file: for every cell, the figures
// the statistics table shows for that cell over the same span of years.
#include <cstddef>
#include <span>
#include <string>

#include "engine/grid_climatology.h"
#include "engine/year_span.h"
#include "export/netcdf/netcdf_file.h"
#include "io/netcdf/cf_grid_source.h"
#include "io/output_target.h"

namespace cie {

struct FileDescription;

// The figures as a CF-1.8 NetCDF-4 file, a climatology: dimensions time (12
// climatological times, one per month, with climatology_bounds from the
// first to the last year of the span), lat and lon; avg_monthly_sum,
// avg_daily_sum, min_daily_sum, max_daily_sum per month and avg_annual_sum,
// period_avg_daily_sum, period_min_daily_sum, period_max_daily_sum for the
// whole span. Sums are doubles, the others floats, holding the record's
// values exactly; a month (or a span) without any valid dose at a cell holds
// _FillValue in all four instead of the table's 0 / 0 / 9999 / -9999. The
// global attributes come from `description` and the span. Writes `target`'s
// NetCDF file and closes it; the caller commits the target. Throws
// PlatformError when it cannot be written.
void WriteGridStatsNetcdf(OutputTarget& target, const GridStatistics& stats, const FileDescription& description);

// The same file on a data set's own grid (cell bounds halfway between the
// centres), written a band of latitudes at a time so that the grid is
// never held whole: the variables chunked by `rowsPerChunk` latitudes (0:
// the library's chunks), a band of as many rows filling whole chunks;
// `source` the source attribute.
class GridStatsNetcdfRows {
public:
    // What PutRows stages of each cell of a band: 13 planes of a double and three floats.
    static constexpr std::size_t kBytesPerCell = 13 * (8 + 3 * 4);

    GridStatsNetcdfRows(OutputTarget& target, const CfGrid& grid, YearSpan years, const FileDescription& description,
                        const std::string& source, std::size_t rowsPerChunk);
    // The records of the latitudes [firstRow, firstRow + rows) of every
    // longitude, cells[lon * rows + row - firstRow].
    void PutRows(std::size_t firstRow, std::size_t rows, std::span<const StatisticsRecord> cells);
    // The caller commits the target after.
    void Close();

    struct Vars {
        int Sum = -1, Avg = -1, Min = -1, Max = -1;
    };

private:
    NcWriter nc_;
    const CfGrid& grid_;
    Vars months_, span_;
};

}  // namespace cie
