// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/comparison_netcdf.h"

#include <algorithm>

#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

constexpr double kFill = NC_FILL_DOUBLE;

std::string PeriodText(YearSpan p) { return std::to_string(p.First) + "-" + std::to_string(p.Last); }

int DefineChange(NcWriter& nc, const char* name, const std::vector<int>& dims, const std::string& longName) {
    const int var = nc.DefineVar(name, NC_DOUBLE, dims);
    nc.DefineFill(var, kFill);
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "kJ m-2");
    PlaceOnGrid(nc, var);
    return var;
}

// lat x lon order of the file, latitude 31..80 outer.
std::size_t FilePlace(int plane, int lat, int lon) {
    return static_cast<std::size_t>((plane * kLats + (lat - kFirstLat)) * kLons + (lon - kFirstLon));
}

}  // namespace

void WriteComparisonNetcdf(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                           const FileDescription& description) {
    NcWriter nc(target.NetcdfPath(), target.Name());
    const int monthDim = nc.DefineDim("month", static_cast<std::size_t>(kMonths));
    const GridDims grid = DefineGridDims(nc);
    const int monthVar = nc.DefineVar("month", NC_INT, {monthDim});
    nc.PutText(monthVar, "long_name", "month of the year");
    nc.PutText(monthVar, "units", "1");
    const GridAxes axes = DefineGridAxes(nc, grid);
    const int monthly =
        DefineChange(nc, "monthly_sum_change", {monthDim, grid.Lat, grid.Lon},
                     "change of the average monthly sum of the daily erythemally weighted UV dose, B - A");
    const int annual =
        DefineChange(nc, "annual_sum_change", {grid.Lat, grid.Lon},
                     "change of the average annual sum of the daily erythemally weighted UV dose, B - A");
    DescribeFile(nc, description, std::min(a.First, b.First), std::max(a.Last, b.Last));
    nc.PutText(NC_GLOBAL, "period_a", PeriodText(a));
    nc.PutText(NC_GLOBAL, "period_b", PeriodText(b));
    nc.PutText(NC_GLOBAL, "comment",
               "Average monthly and annual sums of each period as the statistics table takes them (only daily doses "
               "greater than 0 count), period B minus period A; _FillValue where either period has no dose.");
    nc.EndDefinitions();

    std::vector<int> months;
    for (int m = 1; m <= kMonths; ++m) months.push_back(m);
    nc.PutValues(monthVar, months.data());
    PutGridAxes(nc, axes);

    std::vector<double> monthValues(static_cast<std::size_t>(kMonths * kCells)),
        annualValues(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const CellChange& c = changes[static_cast<std::size_t>(GridCellIndex(lat, lon))];
            for (int m = 1; m <= kMonths; ++m)
                monthValues[FilePlace(m - 1, lat, lon)] = c.Month[m].Difference.value_or(kFill);
            annualValues[FilePlace(0, lat, lon)] = c.Annual.Difference.value_or(kFill);
        }
    }
    nc.PutValues(monthly, monthValues.data());
    nc.PutValues(annual, annualValues.data());
    nc.Close();
}

}  // namespace cie
