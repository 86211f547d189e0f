// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/comparison_netcdf.h"

#include <vector>

#include "export/netcdf/netcdf_file.h"
#include "export/netcdf/replaced_file.h"

namespace cie {

namespace {

constexpr double kFill = NC_FILL_DOUBLE;

std::string SpanText(YearSpan s) { return std::to_string(s.First) + "-" + std::to_string(s.Last); }

int DefineChange(NcWriter& nc, const char* name, const std::vector<int>& dims, const std::string& longName) {
    const int var = nc.DefineVar(name, NC_DOUBLE, dims);
    nc.Check(nc_def_var_fill(nc.Id(), var, NC_FILL, &kFill));
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "kJ m-2");
    return var;
}

// lat x lon order of the file, latitude 31..80 outer.
std::size_t FilePlace(int plane, int lat, int lon) {
    return static_cast<std::size_t>((plane * kLats + (lat - kFirstLat)) * kLons + (lon - kFirstLon));
}

}  // namespace

void SaveComparisonNetcdf(const std::string& path, const std::vector<CellChange>& changes, YearSpan a, YearSpan b,
                          const std::string& dataDir) {
    ReplacedFile file(path);
    NcWriter nc(file.TempPath(), path);
    const int monthDim = nc.DefineDim("month", static_cast<std::size_t>(kMonths));
    const int latDim = nc.DefineDim("lat", static_cast<std::size_t>(kLats));
    const int lonDim = nc.DefineDim("lon", static_cast<std::size_t>(kLons));
    const int monthVar = nc.DefineVar("month", NC_INT, {monthDim});
    nc.PutText(monthVar, "long_name", "month of the year");
    nc.PutText(monthVar, "units", "1");
    const int latVar = nc.DefineVar("lat", NC_DOUBLE, {latDim});
    DescribeLatitude(nc, latVar);
    const int lonVar = nc.DefineVar("lon", NC_DOUBLE, {lonDim});
    DescribeLongitude(nc, lonVar);
    const int monthly = DefineChange(nc, "monthly_sum_change", {monthDim, latDim, lonDim},
                                     "change of the average monthly sum of the daily erythemally weighted UV dose, B - A");
    const int annual = DefineChange(nc, "annual_sum_change", {latDim, lonDim},
                                    "change of the average annual sum of the daily erythemally weighted UV dose, B - A");
    nc.PutText(NC_GLOBAL, "Conventions", "CF-1.8");
    nc.PutText(NC_GLOBAL, "title", "Change of the erythemally weighted UV dose over Europe, " + SpanText(b) + " minus " +
                                       SpanText(a));
    nc.PutText(NC_GLOBAL, "source",
               "Gridded climatology of daily erythemal UV doses, one text file per year, read from the data folder " +
                   dataDir);
    nc.PutText(NC_GLOBAL, "history", "Written by cie compare");
    nc.PutText(NC_GLOBAL, "period_a", SpanText(a));
    nc.PutText(NC_GLOBAL, "period_b", SpanText(b));
    nc.EndDefinitions();

    std::vector<int> months;
    for (int m = 1; m <= kMonths; ++m) months.push_back(m);
    nc.Check(nc_put_var_int(nc.Id(), monthVar, months.data()));
    const std::vector<double> lats = GridLatitudes(), lons = GridLongitudes();
    nc.Check(nc_put_var_double(nc.Id(), latVar, lats.data()));
    nc.Check(nc_put_var_double(nc.Id(), lonVar, lons.data()));

    std::vector<double> monthValues(static_cast<std::size_t>(kMonths * kCells)), annualValues(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const CellChange& c = changes[static_cast<std::size_t>(GridCellIndex(lat, lon))];
            for (int m = 1; m <= kMonths; ++m) monthValues[FilePlace(m - 1, lat, lon)] = c.Month[m].Difference.value_or(kFill);
            annualValues[FilePlace(0, lat, lon)] = c.Annual.Difference.value_or(kFill);
        }
    }
    nc.Check(nc_put_var_double(nc.Id(), monthly, monthValues.data()));
    nc.Check(nc_put_var_double(nc.Id(), annual, annualValues.data()));
    nc.Close();
    file.Commit();
}

}  // namespace cie
