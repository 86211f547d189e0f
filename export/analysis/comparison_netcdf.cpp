// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/comparison_netcdf.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/grid_climatology.h"
#include "export/netcdf/band_planes.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

// Writes the change between two periods as NetCDF: the constructor defines dimensions, variables
// and attributes and writes the axes and time bounds, PutRows adds the changes band by band, and
// Close ends the file. WriteComparisonNetcdf takes the same path with the whole grid as a single
// band. Monthly and annual values go to two sets of four variables that differ in name prefix,
// dimensions and wording. An absent difference or p is stored as the fill value, while year counts
// are stored as they are.
std::string PeriodText(YearSpan p) { return std::to_string(p.First) + "-" + std::to_string(p.Last); }

using ChangeVars = ComparisonNetcdfRows::Vars;

// No fill value is defined for a count: it is known even where the change is missing, and then
// shows how many complete years there were.
int DefineCount(NcWriter& nc, const char* name, const std::vector<int>& dims, const std::string& longName,
                const std::vector<std::size_t>& chunks) {
    const int var = nc.DefineVar(name, NC_INT, dims, chunks);
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "1");
    PlaceOnGrid(nc, var);
    return var;
}

ChangeVars DefineChange(NcWriter& nc, const std::vector<int>& dims, bool annual,
                        const std::vector<std::size_t>& chunks) {
    const std::string prefix = annual ? "annual_" : "";
    const std::string what = annual ? "the mean annual sum" : "the mean monthly sum";
    ChangeVars v;
    v.Change =
        DefineDoseVariable(nc, annual ? "annual_sum_change" : "monthly_sum_change", NC_DOUBLE, dims,
                           "change of " + what + " of the daily erythemally weighted UV dose, B - A", "", chunks);
    v.P = nc.DefineVar((prefix + "welch_p").c_str(), NC_DOUBLE, dims, chunks);
    // Must be the value ChangeValues::Place stores for an absent p, or readers would take the gap
    // for a number.
    nc.DefineFill(v.P, NC_FILL_DOUBLE);
    nc.PutText(v.P, "long_name", "two-sided p of Welch's t-test of the yearly sums of A and B");
    nc.PutText(v.P, "units", "1");
    PlaceOnGrid(nc, v.P);
    v.YearsA = DefineCount(nc, (prefix + "years_a").c_str(), dims, "complete years of period A in its mean", chunks);
    v.YearsB = DefineCount(nc, (prefix + "years_b").c_str(), dims, "complete years of period B in its mean", chunks);
    // The annual variables have no time dimension, so this attribute ties them to the scalar time
    // instead.
    if (annual)
        for (const int var : {v.Change, v.P, v.YearsA, v.YearsB}) nc.PutText(var, "coordinates", kSpanTimeName);
    return v;
}

// Splits the changes into one buffer per variable, since each is written as its own block.
// PutBandPlanes gets this type as its template argument. The block given to Put must cover no more
// than the n values the buffers were made for.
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
    void Put(NcWriter& nc, const ChangeVars& v, const std::size_t* start, const std::size_t* count) const {
        nc.PutBlock(v.Change, start, count, Change.data());
        nc.PutBlock(v.P, start, count, P.data());
        nc.PutBlock(v.YearsA, start, count, YearsA.data());
        nc.PutBlock(v.YearsB, start, count, YearsB.data());
    }
};

}  // namespace

void WriteComparisonNetcdf(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                           const std::string& rules, const FileDescription& description) {
    // GridCellIndex is the general order on the year files' grid.
    const CfGrid grid = YearFilesGrid();
    // The source covers both periods from the earliest to the latest year: 1961-1990 against
    // 1991-2002 gives 1961 to 2002. The final 0 leaves the chunking to the library.
    ComparisonNetcdfRows file(target, grid, a, b, rules, description,
                              SourceText(std::min(a.First, b.First), std::max(a.Last, b.Last)), 0);
    file.PutRows(0, grid.Latitudes.size(), changes);
    file.Close();
}

ComparisonNetcdfRows::ComparisonNetcdfRows(OutputTarget& target, const CfGrid& grid, YearSpan a, YearSpan b,
                                           const std::string& rules, const FileDescription& description,
                                           const std::string& source, std::size_t rowsPerChunk)
    : nc_(target.NetcdfPath(), target.Name()), grid_(grid) {
    const int timeDim = nc_.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims dims = DefineGridDims(nc_, grid);
    const ClimatologyTime timeB = DefineClimatologyTime(nc_, timeDim, dims.Bounds);
    // Period A's months as a second set of bounds: CF gives a time one only.
    const int boundsA = nc_.DefineVar("climatology_bounds_a", NC_DOUBLE, {timeDim, dims.Bounds});
    nc_.PutText(boundsA, "long_name", "climatology bounds of period A");
    const ClimatologyTime span = DefineSpanTime(nc_, dims.Bounds);
    const GridAxes axes = DefineGridAxes(nc_, dims);
    const std::size_t lons = grid.Longitudes.size();
    // Puts the leading dimensions before the band's shape: with 10 rows per chunk and 61
    // longitudes, the monthly variables get {1, 10, 61} and the annual ones {10, 61}.
    const auto chunks = [&](std::vector<std::size_t> planes) {
        if (rowsPerChunk == 0) return std::vector<std::size_t>{};
        planes.insert(planes.end(), {rowsPerChunk, lons});
        return planes;
    };
    months_ = DefineChange(nc_, {timeDim, dims.Lat, dims.Lon}, false, chunks({1}));
    annual_ = DefineChange(nc_, {dims.Lat, dims.Lon}, true, chunks({}));
    DescribeFile(nc_, description, std::min(a.First, b.First), std::max(a.Last, b.Last), source);
    nc_.PutText(NC_GLOBAL, "period_a", PeriodText(a));
    nc_.PutText(NC_GLOBAL, "period_b", PeriodText(b));
    nc_.PutText(NC_GLOBAL, "comment",
                "The normal of period B minus that of period A, each the mean over its complete years by these "
                "rules: " +
                    rules +
                    ". time and climatology_bounds are period B's, climatology_bounds_a period A's. _FillValue where "
                    "either normal is missing.");
    // Everything above only defines; the coordinate values follow once the definitions are closed.
    nc_.EndDefinitions();

    PutClimatologyTime(nc_, timeB, b.First, b.Last);
    PutClimatologyBounds(nc_, boundsA, a.First, a.Last);
    PutSpanTime(nc_, span, b.First, b.Last);
    PutGridAxes(nc_, axes, grid);
}

void ComparisonNetcdfRows::PutRows(std::size_t firstRow, std::size_t rows, std::span<const CellChange> changes) {
    const std::size_t lons = grid_.Longitudes.size();
    // `changes` must fill the band exactly: 10 rows on 61 longitudes take 610 changes.
    if (firstRow + rows > grid_.Latitudes.size() || changes.size() != rows * lons)
        throw std::invalid_argument("ComparisonNetcdfRows: changes off the grid");
    PutBandPlanes<ChangeValues>(nc_, months_, annual_, lons, firstRow, rows, changes);
}

void ComparisonNetcdfRows::Close() { nc_.Close(); }

}  // namespace cie
