// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/file_description.h"

#include <vector>

#include "engine/year_grid.h"
#include "text/calendar.h"

namespace cie {

namespace {

// Supplies the parts that the NetCDF exports have in common: global attributes, latitude and
// longitude axes with cell bounds, time axes, and dose variables. The Define functions run while
// the file is being defined and return ids in GridDims, GridAxes and ClimatologyTime; the matching
// Put functions later fill those variables with values. Overloads without a grid use the year
// files' grid and pass on to the general ones. Times written here count days from 1 January 1958,
// so units text and computed values must change together.
std::string YearText(int year) { return std::to_string(year); }

}  // namespace

// Returns a lower and an upper edge per centre, in the order a (n, 2) bounds variable is stored.
// Centres 10, 12, 16 give 9, 11, 11, 14, 14, 18; no centres give no edges.
std::vector<double> CellEdges(const std::vector<double>& centres) {
    std::vector<double> edges;
    const std::size_t n = centres.size();
    // On whole degrees every edge is c +- 0.5 exactly: the year files' grid keeps its bounds.
    for (std::size_t i = 0; i < n; ++i) {
        const double c = centres[i];
        // Inner edges are midpoints, and both neighbours compute them from the same two numbers,
        // so adjoining cells meet exactly. An end cell mirrors its inner half-width, and a lone
        // centre, having no neighbour to measure, gets half a degree; the n > 1 test guards
        // centres[1].
        const double below = i > 0 ? (centres[i - 1] + c) / 2 : n > 1 ? c - (centres[1] - c) / 2 : c - 0.5;
        const double above = i + 1 < n ? (c + centres[i + 1]) / 2 : n > 1 ? c + (c - centres[i - 1]) / 2 : c + 0.5;
        edges.push_back(below);
        edges.push_back(above);
    }
    return edges;
}

CfGrid YearFilesGrid() { return {GridLatitudes(), GridLongitudes()}; }

// A single year is named once, as in 2001, and a longer span as 1991-2020.
std::string SourceText(int firstYear, int lastYear) {
    const std::string span =
        firstYear == lastYear ? YearText(firstYear) : YearText(firstYear) + "-" + YearText(lastYear);
    return "Gridded climatology of daily erythemally weighted (CIE) UV doses over Europe, 31..80 N, 25 W..35 E on "
           "a 1 degree grid, read from its plain-text year files for " +
           span;
}

void DescribeFile(NcWriter& nc, const FileDescription& description, int firstYear, int lastYear) {
    DescribeFile(nc, description, firstYear, lastYear, SourceText(firstYear, lastYear));
}

void DescribeFile(NcWriter& nc, const FileDescription& description, int firstYear, int lastYear,
                  const std::string& source) {
    // Whole years are covered, so 1991 to 2020 becomes 1991-01-01 and 2020-12-31.
    DescribeFile(nc, description, YearText(firstYear) + "-01-01", YearText(lastYear) + "-12-31", source);
}

// The other overloads end here. Title and institution are left out when empty, so no blank
// attribute appears; the remaining attributes are written regardless.
void DescribeFile(NcWriter& nc, const FileDescription& description, const std::string& coverageStart,
                  const std::string& coverageEnd, const std::string& source) {
    nc.PutText(NC_GLOBAL, "Conventions", "CF-1.8");
    if (!description.Title.empty()) nc.PutText(NC_GLOBAL, "title", description.Title);
    if (!description.Institution.empty()) nc.PutText(NC_GLOBAL, "institution", description.Institution);
    nc.PutText(NC_GLOBAL, "source", source);
    nc.PutText(NC_GLOBAL, "references", kReferencesText);
    nc.PutText(NC_GLOBAL, "history", description.History);
    nc.PutText(NC_GLOBAL, "time_coverage_start", coverageStart);
    nc.PutText(NC_GLOBAL, "time_coverage_end", coverageEnd);
}

GridDims DefineGridDims(NcWriter& nc) { return DefineGridDims(nc, YearFilesGrid()); }

GridDims DefineGridDims(NcWriter& nc, const CfGrid& grid) {
    GridDims dims;
    // The length 2 is the lower and upper edge of a cell. Callers reuse this dimension for time
    // bounds.
    dims.Bounds = nc.DefineDim("nv", 2);
    dims.Lat = nc.DefineDim("lat", grid.Latitudes.size());
    dims.Lon = nc.DefineDim("lon", grid.Longitudes.size());
    return dims;
}

// `boundsKind` is the attribute's name, "bounds" for plain intervals or "climatology" for
// climatological ones, and `boundsVar` its value. The variable so named is not created here; the
// caller has to define it.
int DefineTimeAxis(NcWriter& nc, int timeDim, const char* boundsKind, const char* boundsVar, const char* name,
                   const std::vector<std::size_t>& chunks) {
    const int time = nc.DefineVar(name, NC_DOUBLE, {timeDim}, chunks);
    nc.PutText(time, "standard_name", "time");
    nc.PutText(time, "long_name", "time");
    nc.PutText(time, "units", "days since 1958-01-01");
    nc.PutText(time, "calendar", "standard");
    nc.PutText(time, "axis", "T");
    nc.PutText(time, boundsKind, boundsVar);
    return time;
}

GridAxes DefineGridAxes(NcWriter& nc, const GridDims& dims) {
    GridAxes axes;
    axes.Lat = nc.DefineVar("lat", NC_DOUBLE, {dims.Lat});
    DescribeLatitude(nc, axes.Lat);
    nc.PutText(axes.Lat, "bounds", "lat_bnds");
    axes.Lon = nc.DefineVar("lon", NC_DOUBLE, {dims.Lon});
    DescribeLongitude(nc, axes.Lon);
    nc.PutText(axes.Lon, "bounds", "lon_bnds");
    // The bounds variables carry no units of their own: under CF they take them from the axis that
    // names them.
    axes.LatBounds = nc.DefineVar("lat_bnds", NC_DOUBLE, {dims.Lat, dims.Bounds});
    axes.LonBounds = nc.DefineVar("lon_bnds", NC_DOUBLE, {dims.Lon, dims.Bounds});
    // The grid is plain geographic latitude and longitude; no datum is
    // claimed because the data set names none.
    axes.Crs = nc.DefineVar("crs", NC_INT, {});
    // The scalar crs variable matters for its attributes alone, and PutGridAxes writes no value to
    // it. Variables refer to it by name through PlaceOnGrid, so the two spellings of "crs" must
    // match.
    nc.PutText(axes.Crs, "grid_mapping_name", "latitude_longitude");
    nc.PutDouble(axes.Crs, "longitude_of_prime_meridian", 0.0);
    return axes;
}

void PutGridAxes(NcWriter& nc, const GridAxes& axes) { PutGridAxes(nc, axes, YearFilesGrid()); }

// PutValues gets bare pointers, so `grid` must have the sizes given to DefineGridDims. The
// temporary edge vectors live until the call that uses them returns.
void PutGridAxes(NcWriter& nc, const GridAxes& axes, const CfGrid& grid) {
    nc.PutValues(axes.Lat, grid.Latitudes.data());
    nc.PutValues(axes.Lon, grid.Longitudes.data());
    nc.PutValues(axes.LatBounds, CellEdges(grid.Latitudes).data());
    nc.PutValues(axes.LonBounds, CellEdges(grid.Longitudes).data());
}

void PlaceOnGrid(NcWriter& nc, int varid) { nc.PutText(varid, "grid_mapping", "crs"); }

int DefineDoseVariable(NcWriter& nc, const char* name, nc_type type, const std::vector<int>& dims,
                       const std::string& longName, const std::string& cellMethods,
                       const std::vector<std::size_t>& chunks, bool compressed) {
    const int var = nc.DefineVar(name, type, dims, chunks, compressed);
    // The fill must have the variable's own type. Everything but NC_DOUBLE takes the float fill,
    // so `type` has to be one of these two.
    if (type == NC_DOUBLE)
        nc.DefineFill(var, NC_FILL_DOUBLE);
    else
        nc.DefineFill(var, NC_FILL_FLOAT);
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "kJ m-2");
    if (!cellMethods.empty()) nc.PutText(var, "cell_methods", cellMethods);
    PlaceOnGrid(nc, var);
    return var;
}

// Offset in a plane x lat x lon array with longitude fastest. Plane 1, latitude 32, longitude -24
// gives (1 * 50 + 1) * 61 + 1 = 3112. Nothing is range-checked.
std::size_t GridFilePlace(int plane, int lat, int lon) {
    return static_cast<std::size_t>((plane * kLats + (lat - kFirstLat)) * kLons + (lon - kFirstLon));
}

namespace {

// Days since 1958-01-01 of the first day of `month` (13: of the next year's January).
double MonthStart(int year, int month) {
    const double origin = EncodeDate(1958, 1, 1);
    // Month 13 lets callers ask for the end of December as the start of the next month: for 1958
    // it gives 365.
    return month > kMonths ? EncodeDate(year + 1, 1, 1) - origin : EncodeDate(year, month, 1) - origin;
}

}  // namespace

ClimatologyTime DefineClimatologyTime(NcWriter& nc, int timeDim, int boundsDim, const char* name,
                                      const char* boundsName) {
    ClimatologyTime t;
    t.Time = DefineTimeAxis(nc, timeDim, "climatology", boundsName, name);
    t.Bounds = nc.DefineVar(boundsName, NC_DOUBLE, {timeDim, boundsDim});
    return t;
}

// A time without dimensions, since the annual figures have a single value. Its bounds are one pair
// along `boundsDim`, which must have length 2.
ClimatologyTime DefineSpanTime(NcWriter& nc, int boundsDim) {
    ClimatologyTime t;
    t.Time = nc.DefineVar(kSpanTimeName, NC_DOUBLE, {});
    nc.PutText(t.Time, "standard_name", "time");
    nc.PutText(t.Time, "long_name", "time of the whole span");
    nc.PutText(t.Time, "units", "days since 1958-01-01");
    nc.PutText(t.Time, "calendar", "standard");
    nc.PutText(t.Time, "climatology", "annual_climatology_bounds");
    t.Bounds = nc.DefineVar("annual_climatology_bounds", NC_DOUBLE, {boundsDim});
    return t;
}

void PutClimatologyTime(NcWriter& nc, const ClimatologyTime& time, int firstYear, int lastYear) {
    std::vector<double> times;
    // Each month's time is its middle in the first year, not in the middle of the span: January
    // lies 15.5 days after 1 January. Twelve values are written, so the time dimension must have
    // length 12.
    for (int m = 1; m <= kMonths; ++m) times.push_back((MonthStart(firstYear, m) + MonthStart(firstYear, m + 1)) / 2);
    nc.PutValues(time.Time, times.data());
    PutClimatologyBounds(nc, time.Bounds, firstYear, lastYear);
}

void PutClimatologyBounds(NcWriter& nc, int boundsVar, int firstYear, int lastYear) {
    std::vector<double> bounds;
    for (int m = 1; m <= kMonths; ++m) {
        bounds.push_back(MonthStart(firstYear, m));
        // The interval runs from the month's start in the first year to its end in the last.
        // January of 1991 to 2020 gets 1 January 1991 and 1 February 2020, and December ends
        // through month 13.
        bounds.push_back(MonthStart(lastYear, m + 1));
    }
    nc.PutValues(boundsVar, bounds.data());
}

void PutSpanTime(NcWriter& nc, const ClimatologyTime& time, int firstYear, int lastYear) {
    // Like the monthly times, this lies in the first year while the bounds cover the span: 1958 to
    // 1959 gives 182.5 with bounds 0 and 730.
    const double middle = (MonthStart(firstYear, 1) + MonthStart(firstYear, 13)) / 2;
    const double bounds[] = {MonthStart(firstYear, 1), MonthStart(lastYear, 13)};
    nc.PutValues(time.Time, &middle);
    nc.PutValues(time.Bounds, bounds);
}

}  // namespace cie
