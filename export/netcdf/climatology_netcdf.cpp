// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/climatology_netcdf.h"

#include <stdexcept>
#include <vector>

#include "engine/grid_climatology.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

struct NormalVars {
    int Sum = -1, MeanDaily = -1, Min = -1, Max = -1, Years = -1;
};

// The normal variables of the months over `dims`, or (`annual`) of the year
// on the scalar annual time.
NormalVars DefineNormals(NcWriter& nc, const std::vector<int>& dims, bool annual) {
    const std::string of = annual ? "of the year" : "of the month";
    NormalVars v;
    v.Sum = DefineDoseVariable(
        nc, annual ? "mean_annual_sum" : "mean_monthly_sum", NC_DOUBLE, dims,
        "mean " + std::string(annual ? "annual" : "monthly") + " sum of the daily erythemally weighted UV dose",
        "time: sum within years time: mean over years");
    v.MeanDaily = DefineDoseVariable(nc, annual ? "annual_mean_daily_dose" : "mean_daily_dose", NC_DOUBLE, dims,
                                     "mean daily erythemally weighted UV dose " + of,
                                     "time: mean within years time: mean over years");
    v.Min = DefineDoseVariable(nc, annual ? "annual_min_daily_dose" : "min_daily_dose", NC_FLOAT, dims,
                               "smallest daily erythemally weighted UV dose " + of + " in the complete years",
                               "time: minimum within years time: minimum over years");
    v.Max = DefineDoseVariable(nc, annual ? "annual_max_daily_dose" : "max_daily_dose", NC_FLOAT, dims,
                               "largest daily erythemally weighted UV dose " + of + " in the complete years",
                               "time: maximum within years time: maximum over years");
    v.Years = nc.DefineVar(annual ? "annual_years" : "years", NC_INT, dims);
    nc.PutText(v.Years, "long_name", "number of complete years " + of + " in the mean");
    nc.PutText(v.Years, "units", "1");
    PlaceOnGrid(nc, v.Years);
    if (annual)
        for (const int var : {v.Sum, v.MeanDaily, v.Min, v.Max, v.Years}) nc.PutText(var, "coordinates", kSpanTimeName);
    return v;
}

struct NormalValues {
    std::vector<double> Sum, MeanDaily;
    std::vector<float> Min, Max;
    std::vector<int> Years;
    explicit NormalValues(std::size_t n) : Sum(n), MeanDaily(n), Min(n), Max(n), Years(n) {}
    void Place(std::size_t at, const Normal& n) {
        Sum[at] = n.Sum.value_or(NC_FILL_DOUBLE);
        MeanDaily[at] = n.MeanDaily.value_or(NC_FILL_DOUBLE);
        Min[at] = n.Min.value_or(NC_FILL_FLOAT);
        Max[at] = n.Max.value_or(NC_FILL_FLOAT);
        Years[at] = n.Years;
    }
    void Put(NcWriter& nc, const NormalVars& v) const {
        nc.PutValues(v.Sum, Sum.data());
        nc.PutValues(v.MeanDaily, MeanDaily.data());
        nc.PutValues(v.Min, Min.data());
        nc.PutValues(v.Max, Max.data());
        nc.PutValues(v.Years, Years.data());
    }
};

}  // namespace

void WriteClimatologyNetcdf(OutputTarget& target, std::span<const Normals> normals, YearSpan years,
                            const std::string& rules, const FileDescription& description) {
    // GridCellIndex is the general order on the year files' grid.
    WriteClimatologyNetcdf(target, normals, YearFilesGrid(), years, rules, description,
                           SourceText(years.First, years.Last));
}

void WriteClimatologyNetcdf(OutputTarget& target, std::span<const Normals> normals, const CfGrid& cells, YearSpan years,
                            const std::string& rules, const FileDescription& description, const std::string& source) {
    if (normals.size() != cells.Cells()) throw std::invalid_argument("WriteClimatologyNetcdf: normals off the grid");
    NcWriter nc(target.NetcdfPath(), target.Name());
    const int timeDim = nc.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims grid = DefineGridDims(nc, cells);
    const ClimatologyTime time = DefineClimatologyTime(nc, timeDim, grid.Bounds);
    const ClimatologyTime span = DefineSpanTime(nc, grid.Bounds);
    const GridAxes axes = DefineGridAxes(nc, grid);
    const NormalVars monthVars = DefineNormals(nc, {timeDim, grid.Lat, grid.Lon}, false);
    const NormalVars annualVars = DefineNormals(nc, {grid.Lat, grid.Lon}, true);
    DescribeFile(nc, description, years.First, years.Last, source);
    nc.PutText(NC_GLOBAL, "comment",
               "Climatological normals over the complete years of the span, by these rules: " + rules +
                   ". A normal from too few complete years holds _FillValue; years says how many there were.");
    nc.EndDefinitions();

    PutClimatologyTime(nc, time, years.First, years.Last);
    PutSpanTime(nc, span, years.First, years.Last);
    PutGridAxes(nc, axes, cells);
    const std::size_t lats = cells.Latitudes.size(), lons = cells.Longitudes.size(), planeSize = lats * lons;
    NormalValues monthly(static_cast<std::size_t>(kMonths) * planeSize), annual(planeSize);
    // The file's planes run latitude outer, longitude inner.
    for (std::size_t lat = 0; lat < lats; ++lat) {
        for (std::size_t lon = 0; lon < lons; ++lon) {
            const Normals& n = normals[lon * lats + lat];
            const std::size_t place = lat * lons + lon;
            for (int m = 1; m <= kMonths; ++m)
                monthly.Place(static_cast<std::size_t>(m - 1) * planeSize + place, n.Month[m]);
            annual.Place(place, n.Annual);
        }
    }
    monthly.Put(nc, monthVars);
    annual.Put(nc, annualVars);
    nc.Close();
}

}  // namespace cie
