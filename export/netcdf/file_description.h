// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a NetCDF file says about itself beyond its variables: the global
// attributes both writers share, and the grid's coordinates with their
// bounds and coordinate system.
#include <string>
#include <vector>

#include "export/netcdf/netcdf_file.h"

namespace cie {

// Filled in by the command that writes the file.
struct FileDescription {
    std::string History;      // "TIME COMMAND LINE (cie VERSION)", one line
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
// given, source, references (kReferencesText), history, time_coverage_start/end (first day of firstYear,
// last day of lastYear, ISO 8601).
void DescribeFile(NcWriter& nc, const FileDescription& description, int firstYear, int lastYear);

// The dimensions every file has after its first one, in this order: "nv"
// (the two bounds of a cell), "lat" and "lon".
struct GridDims {
    int Bounds = -1, Lat = -1, Lon = -1;
};
GridDims DefineGridDims(NcWriter& nc);

// The CF time coordinate over `timeDim` (days since 1958-01-01, standard
// calendar), whose `boundsKind` attribute ("bounds" or "climatology") names
// `boundsVar`.
// `chunks` as NcWriter::DefineVar takes them (empty: the library's).
int DefineTimeAxis(NcWriter& nc, int timeDim, const char* boundsKind, const char* boundsVar,
                   const std::vector<std::size_t>& chunks = {});

// The lat/lon coordinate variables, their bounds, and the scalar "crs"
// variable (latitude_longitude) the data variables name in grid_mapping.
struct GridAxes {
    int Lat = -1, Lon = -1, LatBounds = -1, LonBounds = -1, Crs = -1;
};
GridAxes DefineGridAxes(NcWriter& nc, const GridDims& dims);
// After EndDefinitions: the degrees of the cells' centres and edges.
void PutGridAxes(NcWriter& nc, const GridAxes& axes);
// grid_mapping = "crs" on a data variable.
void PlaceOnGrid(NcWriter& nc, int varid);

}  // namespace cie
