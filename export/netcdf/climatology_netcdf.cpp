// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/climatology_netcdf.h"

#include <stdexcept>
#include <vector>

#include "engine/grid_climatology.h"
#include "export/netcdf/band_planes.h"
#include "export/netcdf/netcdf_file.h"
#include "io/writeback.h"

namespace cie {

namespace {

using NormalVars = ClimatologyNetcdfRows::Vars;

// The normal variables of the months over `dims`, or (`annual`) of the year
// on the scalar annual time.
NormalVars DefineNormals(NcWriter& nc, const std::vector<int>& dims, bool annual,
                         const std::vector<std::size_t>& chunks, bool compressed) {
    const std::string of = annual ? "of the year" : "of the month";
    NormalVars v;
    // The two "time:" clauses apply in order: daily doses are added up within a year, then the
    // yearly results are averaged. Annual sums of 400 and 440 thus give a mean of 420.
    v.Sum = DefineDoseVariable(
        nc, annual ? "mean_annual_sum" : "mean_monthly_sum", NC_DOUBLE, dims,
        "mean " + std::string(annual ? "annual" : "monthly") + " sum of the daily erythemally weighted UV dose",
        "time: sum within years time: mean over years", chunks, compressed);
    v.MeanDaily = DefineDoseVariable(nc, annual ? "annual_mean_daily_dose" : "mean_daily_dose", NC_DOUBLE, dims,
                                     "mean daily erythemally weighted UV dose " + of,
                                     "time: mean within years time: mean over years", chunks, compressed);
    // Min and Max are single precision here and in NormalValues, which marks absent ones with
    // NC_FILL_FLOAT. Change the type, the vectors and the fill value together.
    v.Min = DefineDoseVariable(nc, annual ? "annual_min_daily_dose" : "min_daily_dose", NC_FLOAT, dims,
                               "smallest daily erythemally weighted UV dose " + of + " in the complete years",
                               "time: minimum within years time: minimum over years", chunks, compressed);
    v.Max = DefineDoseVariable(nc, annual ? "annual_max_daily_dose" : "max_daily_dose", NC_FLOAT, dims,
                               "largest daily erythemally weighted UV dose " + of + " in the complete years",
                               "time: maximum within years time: maximum over years", chunks, compressed);
    // The year count is not a dose, so it does not go through DefineDoseVariable and gets its
    // name, unit and grid placement here.
    v.Years = nc.DefineVar(annual ? "annual_years" : "years", NC_INT, dims, chunks, compressed);
    nc.PutText(v.Years, "long_name", "number of complete years " + of + " in the mean");
    nc.PutText(v.Years, "units", "1");
    PlaceOnGrid(nc, v.Years);
    // The annual variables have no time dimension. The "coordinates" attribute is what ties each
    // of them to the scalar span time.
    if (annual)
        for (const int var : {v.Sum, v.MeanDaily, v.Min, v.Max, v.Years}) nc.PutText(var, "coordinates", kSpanTimeName);
    return v;
}

// The `Values` type that PutBandPlanes fills and writes. All five vectors hold n entries, so `at`
// must stay below n. For a band of 2 rows and 3 longitudes the monthly object has 12 * 6 = 72
// entries and the annual one 6.
struct NormalValues {
    std::vector<double> Sum, MeanDaily;
    std::vector<float> Min, Max;
    std::vector<int> Years;
    explicit NormalValues(std::size_t n) : Sum(n), MeanDaily(n), Min(n), Max(n), Years(n) {}
    void Place(std::size_t at, const Normal& n) {
        // An absent normal becomes netCDF's default fill value for its type, while Years is stored
        // regardless, so a reader can still see how many years there were.
        Sum[at] = n.Sum.value_or(NC_FILL_DOUBLE);
        MeanDaily[at] = n.MeanDaily.value_or(NC_FILL_DOUBLE);
        Min[at] = n.Min.value_or(NC_FILL_FLOAT);
        Max[at] = n.Max.value_or(NC_FILL_FLOAT);
        Years[at] = n.Years;
    }
    // `start` and `count` need one entry for each dimension of the variables, three for the months
    // and two for the year, and the counts must multiply to the length of the vectors.
    void Put(NcWriter& nc, const NormalVars& v, const std::size_t* start, const std::size_t* count) const {
        nc.PutBlock(v.Sum, start, count, Sum.data());
        nc.PutBlock(v.MeanDaily, start, count, MeanDaily.data());
        nc.PutBlock(v.Min, start, count, Min.data());
        nc.PutBlock(v.Max, start, count, Max.data());
        nc.PutBlock(v.Years, start, count, Years.data());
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
    // Checked before `file` is constructed, so a wrong number of normals throws before any
    // definition is made.
    if (normals.size() != cells.Cells()) throw std::invalid_argument("WriteClimatologyNetcdf: normals off the grid");
    // Zero rows per chunk makes the chunk lists empty; the whole grid then goes out as a single
    // band.
    ClimatologyNetcdfRows file(target, cells, years, rules, description, source, 0, true);
    file.PutRows(0, cells.Latitudes.size(), normals);
    file.Close();
}

// Dimensions, variables and attributes are all defined before EndDefinitions, and the time and
// grid axis values are written after it. The object is then ready for PutRows, which adds only the
// normals.
ClimatologyNetcdfRows::ClimatologyNetcdfRows(OutputTarget& target, const CfGrid& grid, YearSpan years,
                                             const std::string& rules, const FileDescription& description,
                                             const std::string& source, std::size_t rowsPerChunk, bool compressed)
    : nc_(target.NetcdfPath(), target.Name()), tempPath_(target.NetcdfPath()), grid_(grid) {
    const int timeDim = nc_.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims dims = DefineGridDims(nc_, grid);
    const ClimatologyTime time = DefineClimatologyTime(nc_, timeDim, dims.Bounds);
    const ClimatologyTime span = DefineSpanTime(nc_, dims.Bounds);
    const GridAxes axes = DefineGridAxes(nc_, dims);
    const std::size_t lons = grid.Longitudes.size();
    // Puts any leading plane sizes before the latitude and longitude sizes, to match the order of
    // the dimensions. With 10 rows per chunk and 61 longitudes the months get {1, 10, 61}, one
    // month to a chunk, and the year gets {10, 61}.
    const auto chunks = [&](std::vector<std::size_t> planes) {
        if (rowsPerChunk == 0) return std::vector<std::size_t>{};
        planes.insert(planes.end(), {rowsPerChunk, lons});
        return planes;
    };
    months_ = DefineNormals(nc_, {timeDim, dims.Lat, dims.Lon}, false, chunks({1}), compressed);
    annual_ = DefineNormals(nc_, {dims.Lat, dims.Lon}, true, chunks({}), compressed);
    DescribeFile(nc_, description, years.First, years.Last, source);
    nc_.PutText(NC_GLOBAL, "comment",
                "Climatological normals over the complete years of the span, by these rules: " + rules +
                    ". A normal from too few complete years holds _FillValue; years says how many there were.");
    nc_.EndDefinitions();
    PutClimatologyTime(nc_, time, years.First, years.Last);
    PutSpanTime(nc_, span, years.First, years.Last);
    PutGridAxes(nc_, axes, grid);
}

void ClimatologyNetcdfRows::PutRows(std::size_t firstRow, std::size_t rows, std::span<const Normals> normals) {
    const std::size_t lons = grid_.Longitudes.size();
    // With 50 latitudes, a band starting at row 40 may have at most 10 rows. The second test
    // matters because PutBandPlanes indexes the span as lon * rows + row without a check of its
    // own.
    if (firstRow + rows > grid_.Latitudes.size() || normals.size() != rows * lons)
        throw std::invalid_argument("ClimatologyNetcdfRows: normals off the grid");
    // NormalValues has to be named because no argument carries it; the other template types are
    // deduced. The buffers live for this call only, so their size follows the band and not the
    // grid.
    PutBandPlanes<NormalValues>(nc_, months_, annual_, lons, firstRow, rows, normals);
    // The band's pages go to the disk while the next band is worked out.
    StartWriteback(tempPath_);
}

// To be called once the last band has been put, as WriteClimatologyNetcdf does.
void ClimatologyNetcdfRows::Close() { nc_.Close(); }

}  // namespace cie
