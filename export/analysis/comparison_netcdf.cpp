// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/comparison_netcdf.h"

#include <algorithm>
#include <vector>

#include "engine/grid_climatology.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

std::string PeriodText(YearSpan p) { return std::to_string(p.First) + "-" + std::to_string(p.Last); }

struct ChangeVars {
    int Change = -1, P = -1, YearsA = -1, YearsB = -1;
};

int DefineCount(NcWriter& nc, const char* name, const std::vector<int>& dims, const std::string& longName) {
    const int var = nc.DefineVar(name, NC_INT, dims);
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "1");
    PlaceOnGrid(nc, var);
    return var;
}

ChangeVars DefineChange(NcWriter& nc, const std::vector<int>& dims, bool annual) {
    const std::string prefix = annual ? "annual_" : "";
    const std::string what = annual ? "the mean annual sum" : "the mean monthly sum";
    ChangeVars v;
    v.Change = DefineDoseVariable(nc, annual ? "annual_sum_change" : "monthly_sum_change", NC_DOUBLE, dims,
                                  "change of " + what + " of the daily erythemally weighted UV dose, B - A", "");
    v.P = nc.DefineVar((prefix + "welch_p").c_str(), NC_DOUBLE, dims);
    nc.DefineFill(v.P, NC_FILL_DOUBLE);
    nc.PutText(v.P, "long_name", "two-sided p of Welch's t-test of the yearly sums of A and B");
    nc.PutText(v.P, "units", "1");
    PlaceOnGrid(nc, v.P);
    v.YearsA = DefineCount(nc, (prefix + "years_a").c_str(), dims, "complete years of period A in its mean");
    v.YearsB = DefineCount(nc, (prefix + "years_b").c_str(), dims, "complete years of period B in its mean");
    if (annual)
        for (const int var : {v.Change, v.P, v.YearsA, v.YearsB}) nc.PutText(var, "coordinates", kSpanTimeName);
    return v;
}

struct ChangeValues {
    std::vector<double> Change, P;
    std::vector<int> YearsA, YearsB;
    explicit ChangeValues(std::size_t n) : Change(n), P(n), YearsA(n), YearsB(n) {}
    void Place(std::size_t at, const SumChange& c) {
        Change[at] = c.Difference.value_or(NC_FILL_DOUBLE);
        P[at] = c.P.value_or(NC_FILL_DOUBLE);
        YearsA[at] = c.YearsA;
        YearsB[at] = c.YearsB;
    }
    void Put(NcWriter& nc, const ChangeVars& v) const {
        nc.PutValues(v.Change, Change.data());
        nc.PutValues(v.P, P.data());
        nc.PutValues(v.YearsA, YearsA.data());
        nc.PutValues(v.YearsB, YearsB.data());
    }
};

}  // namespace

void WriteComparisonNetcdf(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                           const std::string& rules, const FileDescription& description) {
    NcWriter nc(target.NetcdfPath(), target.Name());
    const int timeDim = nc.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims grid = DefineGridDims(nc);
    const ClimatologyTime timeB = DefineClimatologyTime(nc, timeDim, grid.Bounds);
    // Period A's months as a second set of bounds: CF gives a time one only.
    const int boundsA = nc.DefineVar("climatology_bounds_a", NC_DOUBLE, {timeDim, grid.Bounds});
    nc.PutText(boundsA, "long_name", "climatology bounds of period A");
    const ClimatologyTime span = DefineSpanTime(nc, grid.Bounds);
    const GridAxes axes = DefineGridAxes(nc, grid);
    const ChangeVars monthly = DefineChange(nc, {timeDim, grid.Lat, grid.Lon}, false);
    const ChangeVars annual = DefineChange(nc, {grid.Lat, grid.Lon}, true);
    DescribeFile(nc, description, std::min(a.First, b.First), std::max(a.Last, b.Last));
    nc.PutText(NC_GLOBAL, "period_a", PeriodText(a));
    nc.PutText(NC_GLOBAL, "period_b", PeriodText(b));
    nc.PutText(NC_GLOBAL, "comment",
               "The normal of period B minus that of period A, each the mean over its complete years by these rules: " +
                   rules +
                   ". time and climatology_bounds are period B's, climatology_bounds_a period A's. _FillValue where "
                   "either normal is missing.");
    nc.EndDefinitions();

    PutClimatologyTime(nc, timeB, b.First, b.Last);
    PutClimatologyBounds(nc, boundsA, a.First, a.Last);
    PutSpanTime(nc, span, b.First, b.Last);
    PutGridAxes(nc, axes);
    ChangeValues months(static_cast<std::size_t>(kMonths * kCells)), year(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const CellChange& c = changes[static_cast<std::size_t>(GridCellIndex(lat, lon))];
            for (int m = 1; m <= kMonths; ++m) months.Place(GridFilePlace(m - 1, lat, lon), c.Month[m]);
            year.Place(GridFilePlace(0, lat, lon), c.Annual);
        }
    }
    months.Put(nc, monthly);
    year.Put(nc, annual);
    nc.Close();
}

}  // namespace cie
