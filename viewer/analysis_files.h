// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results of the analyses and the whole-grid commands into their files: the
// writer of the target's format (CSV in the program's own dialect, or
// NetCDF), each file saying what it holds and by which rules. Each writes
// and leaves the commit to the caller, which commits once the whole file is
// there.
#include <span>
#include <string>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/grid_cell.h"
#include "engine/grid_climatology.h"
#include "engine/grid_places.h"
#include "engine/normals.h"
#include "engine/period_difference.h"
#include "engine/place_trends.h"
#include "engine/region.h"
#include "engine/region_climate.h"
#include "engine/streamed_climate.h"
#include "engine/year_span.h"
#include "export/netcdf/file_description.h"
#include "io/output_target.h"
#include "viewer/analysis_commands.h"

namespace cie {

// CSV with `separator`, or the NetCDF file described by `description`.
void SaveGridStatistics(OutputTarget& target, const GridStatistics& stats, const std::string& separator,
                        const FileDescription& description);

// The same of a NetCDF data set on a grid of its own, by the table's rules
// (engine/streamed_statistics.h), read and written a band of latitudes at a
// time: memory within kBandBytes whatever the size of the grid; the NetCDF
// file, chunked by the bands, on the data set's grid and saying in its
// source attribute what the data set is (GridSourceText). `yearStarted`
// (may be empty) is told of each year of each band. The file is the same
// whatever `bandBytes`.
void SaveGridStatistics(OutputTarget& target, const CfGridSource& source, YearSpan years, const std::string& separator,
                        const FileDescription& description,
                        const std::function<void(std::int32_t year)>& yearStarted = {},
                        std::size_t bandBytes = kBandBytes);

// The place of a region or trend file: "region 45..55,5..15" or "cell 48 N 16 E".
std::string PlaceText(const Region& region);
std::string PlaceText(GridCell cell);
// A cell of a data set's own grid by its centre: "cell 45.25 N 100.75 E".
std::string PlaceText(const CfGrid& grid, GridIndex cell);

// A place's normals (region-stats), its daily series (region-daily), its
// trends (trend of a cell or a region), as CSV.
void SavePlaceNormals(OutputTarget& target, const Normals& normals, const std::string& place, YearSpan years,
                      const ClimateRules& rules, const std::string& separator);
void SaveRegionDays(OutputTarget& target, const RegionClimate& climate, const std::string& place,
                    const ClimateRules& rules, const std::string& separator);
void SavePlaceTrends(OutputTarget& target, const PlaceTrends& trends, const std::string& place, YearSpan years,
                     const ClimateRules& rules, const std::string& separator);
// Every cell's trends, as CSV.
void SaveGridTrends(OutputTarget& target, std::span<const PlaceTrends> trends, YearSpan years,
                    const ClimateRules& rules, const std::string& separator);
// The same on a data set's own grid, `trends` in its cells' order.
void SaveGridTrends(OutputTarget& target, std::span<const PlaceTrends> trends, const CfGrid& grid, YearSpan years,
                    const ClimateRules& rules, const std::string& separator);
// The same of a NetCDF data set on a grid of its own, read and fitted a
// band of latitudes at a time (engine/streamed_trends.h StreamedTrendBands):
// memory within kBandBytes and each cell's 13 p-values for mk_q, whatever
// the size of the grid; the rows wait in a spool file beside the target (for
// standard output in $TMPDIR) until mk_q is known. `yearStarted` (may be
// empty) is told of each year of each band. The file is the same whatever
// `bandBytes`.
void SaveGridTrends(OutputTarget& target, const CfGridSource& source, YearSpan years, const ClimateRules& rules,
                    const std::string& separator, const std::function<void(std::int32_t year)>& yearStarted = {},
                    std::size_t bandBytes = kBandBytes);

// CSV, or NetCDF described by `description`.
void SavePeriodComparison(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                          const ClimateRules& rules, const std::string& separator, const FileDescription& description);
void SaveClimatology(OutputTarget& target, std::span<const Normals> normals, YearSpan years, const ClimateRules& rules,
                     const std::string& separator, const FileDescription& description);
// The same of a NetCDF data set on a grid of its own, read and written a
// band of latitudes at a time (engine/streamed_climate.h StreamedNormalBands),
// so that memory stays within kBandBytes whatever the size of the grid; the
// NetCDF file, chunked by those bands, says in its source attribute what the
// data set is (GridSourceText), its normals not compressed (ClimatologyNetcdfRows
// says why). `yearStarted` (may be empty) is told of each
// year of each band. The file is the same whatever `bandBytes`.
void SaveClimatology(OutputTarget& target, const CfGridSource& source, YearSpan years, const ClimateRules& rules,
                     const std::string& separator, const FileDescription& description,
                     const std::function<void(std::int32_t year)>& yearStarted = {},
                     std::size_t bandBytes = kBandBytes);

// The comparison of a NetCDF data set on a grid of its own, read and
// written a band of latitudes at a time (engine/streamed_comparison.h), so
// that memory stays within `bandBytes` whatever the size of the grid and
// the periods; otherwise as SaveClimatology of such a data set.
void SavePeriodComparison(OutputTarget& target, const CfGridSource& source, YearSpan a, YearSpan b,
                          const ClimateRules& rules, const std::string& separator, const FileDescription& description,
                          const std::function<void(std::int32_t year)>& yearStarted = {},
                          std::size_t bandBytes = kBandBytes);

// The source attribute of a file of figures from a NetCDF data set on a
// grid of its own: its variable, grid and years, never a local path.
std::string GridSourceText(const CfSourceDescription& data, YearSpan years);

// The daily doses of `years` into the target's NetCDF file, read ahead from
// the source's year files as they are written. Returns the days written.
int SaveDailyDoses(OutputTarget& target, const AnalysisSource& source, YearSpan years,
                   const FileDescription& description);
// A copy of the days of `years` of a NetCDF data set on a grid of its own,
// on that grid and in its calendar, read and written a slab of days at a
// time (export/netcdf/daily_doses_netcdf.h WriteGridDosesNetcdf), its
// source attribute GridSourceText. Returns the days written.
std::size_t SaveDailyDoses(OutputTarget& target, const CfGridSource& source, YearSpan years,
                           const FileDescription& description,
                           const std::function<void(std::int32_t year)>& yearStarted = {});

}  // namespace cie
