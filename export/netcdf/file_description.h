// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a NetCDF file says about itself beyond its variables: the global
// attributes both writers share, and the grid's coordinates with their
// bounds and coordinate system.
#include <cstddef>
#include <string>
#include <vector>

#include "export/netcdf/netcdf_file.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

// Filled in by the command that writes the file.
struct FileDescription {
    std::string History;      // "TIME WRITER (cie VERSION)", one line
    std::string Title;        // empty: no title attribute
    std::string Institution;  // empty: no institution attribute
};

// The data set and the span of years, for the source attribute: never a
// local path.
std::string SourceText(int firstYear, int lastYear);

// Where the data set and the figures are described, for the references
// attribute: the README's section on the data and the man page, as installed.
inline constexpr const char* kReferencesText =
    "The data set and its year files: section \"The data\" of /usr/share/doc/cie-daily-sums/README.md; the "
    "figures and this file: cie(1) and the README's sections on the command line and the NetCDF files";

// Writes the global attributes: Conventions, title and institution when
// given, source (SourceText, or `source` when given), references (kReferencesText), history, time_coverage_start/end
// (first day of firstYear, last day of lastYear, ISO 8601).
void DescribeFile(NcWriter& nc, const FileDescription& description, int firstYear, int lastYear);
void DescribeFile(NcWriter& nc, const FileDescription& description, int firstYear, int lastYear,
                  const std::string& source);
// The same with the coverage's first and last day as given ("YYYY-MM-DD"):
// a calendar's last day of a year need not be 31 December.
void DescribeFile(NcWriter& nc, const FileDescription& description, const std::string& coverageStart,
                  const std::string& coverageEnd, const std::string& source);

// The dimensions every file has after its first one, in this order: "nv"
// (the two bounds of a cell), "lat" and "lon".
struct GridDims {
    int Bounds = -1, Lat = -1, Lon = -1;
};
// The year files' grid by default, or `grid`.
GridDims DefineGridDims(NcWriter& nc);
GridDims DefineGridDims(NcWriter& nc, const CfGrid& grid);

// The year files' grid: whole degrees 31..80 N, -25..35 E.
CfGrid YearFilesGrid();

// The bounds pairs of cells centred at `centres` (ascending): halfway
// between neighbours, the two ends as far out as their neighbour's
// spacing, and half a degree either side of a lone centre.
std::vector<double> CellEdges(const std::vector<double>& centres);

// The CF time coordinate over `timeDim` (days since 1958-01-01, standard
// calendar), whose `boundsKind` attribute ("bounds" or "climatology") names
// `boundsVar`.
// `chunks` as NcWriter::DefineVar takes them (empty: the library's).
int DefineTimeAxis(NcWriter& nc, int timeDim, const char* boundsKind, const char* boundsVar, const char* name = "time",
                   const std::vector<std::size_t>& chunks = {});

// The lat/lon coordinate variables, their bounds, and the scalar "crs"
// variable (latitude_longitude) the data variables name in grid_mapping.
struct GridAxes {
    int Lat = -1, Lon = -1, LatBounds = -1, LonBounds = -1, Crs = -1;
};
GridAxes DefineGridAxes(NcWriter& nc, const GridDims& dims);
// After EndDefinitions: the degrees of the cells' centres and edges, of
// the year files' grid or of `grid`.
void PutGridAxes(NcWriter& nc, const GridAxes& axes);
void PutGridAxes(NcWriter& nc, const GridAxes& axes, const CfGrid& grid);
// grid_mapping = "crs" on a data variable.
void PlaceOnGrid(NcWriter& nc, int varid);

// A data variable on the grid over `dims` in kJ m-2 (doses and their sums),
// with its fill value (the type's default) and the given long_name and
// cell_methods (none when empty), placed on the grid's crs.
// `chunks` and `compressed` as NcWriter::DefineVar takes them (empty: the
// library's chunks).
int DefineDoseVariable(NcWriter& nc, const char* name, nc_type type, const std::vector<int>& dims,
                       const std::string& longName, const std::string& cellMethods,
                       const std::vector<std::size_t>& chunks = {}, bool compressed = true);

// A cell's place in a (plane, lat, lon) variable of the file: latitude
// 31..80 outer, longitude -25..35 inner.
std::size_t GridFilePlace(int plane, int lat, int lon);

// The climatological time of a span (CF 7.4): `time`(timeDim) with one time
// per month, in the middle of that month of the first year, and
// climatology_bounds from its first day in the first year to the first day
// of the next month in the last year (days since 1958-01-01).
struct ClimatologyTime {
    int Time = -1, Bounds = -1;
};
ClimatologyTime DefineClimatologyTime(NcWriter& nc, int timeDim, int boundsDim, const char* name = "time",
                                      const char* boundsName = "climatology_bounds");
// The whole span as one climatological time: a scalar coordinate that the
// annual variables name in their coordinates attribute, with bounds from 1
// January of the first year to 1 January after the last.
ClimatologyTime DefineSpanTime(NcWriter& nc, int boundsDim);
inline constexpr const char* kSpanTimeName = "annual_time";
// After EndDefinitions.
void PutClimatologyTime(NcWriter& nc, const ClimatologyTime& time, int firstYear, int lastYear);
// The bounds alone, into a (time, nv) variable.
void PutClimatologyBounds(NcWriter& nc, int boundsVar, int firstYear, int lastYear);
void PutSpanTime(NcWriter& nc, const ClimatologyTime& time, int firstYear, int lastYear);

}  // namespace cie
