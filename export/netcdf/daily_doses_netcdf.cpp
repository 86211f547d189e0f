// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/daily_doses_netcdf.h"

#include <array>
#include <vector>

#include "engine/year_grid.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_file.h"
#include "text/calendar.h"
#include "text/platform_error.h"

namespace cie {

namespace {

static_assert(kDoseFillValue == NC_FILL_FLOAT);

void CheckSpan(int firstYear, int lastYear) {
    const std::string span = std::to_string(firstYear) + "-" + std::to_string(lastYear);
    if (firstYear > lastYear) throw PlatformError("The years " + span + " run backwards: give the first year first");
    for (const int year : {firstYear, lastYear}) {
        if (year < kFirstNetcdfYear || year > kLastNetcdfYear)
            throw PlatformError("The year " + std::to_string(year) + " lies outside " +
                                std::to_string(kFirstNetcdfYear) + "-" + std::to_string(kLastNetcdfYear) +
                                ", the years a NetCDF file's standard calendar covers");
    }
}

struct DailyVars {
    int Time = -1, TimeBounds = -1, Dose = -1;
    GridAxes Axes;
};

DailyVars DefineDailyFile(NcWriter& nc, const FileDescription& description, int firstYear, int lastYear) {
    // time is the record (unlimited) dimension, so that record tools such as
    // ncrcat and ncra join and average the files along it.
    const int timeDim = nc.DefineDim("time", NC_UNLIMITED);
    const GridDims grid = DefineGridDims(nc);
    DailyVars v;
    // A year of days to a chunk of the time axis and its bounds: the
    // library's default for a record variable is far smaller.
    constexpr std::size_t kDaysPerAxisChunk = 366;
    v.Time = DefineTimeAxis(nc, timeDim, "bounds", "time_bnds", "time", {kDaysPerAxisChunk});
    v.TimeBounds = nc.DefineVar("time_bnds", NC_DOUBLE, {timeDim, grid.Bounds}, {kDaysPerAxisChunk, 2});
    v.Axes = DefineGridAxes(nc, grid);
    // Uncompressed, a month of days to a chunk: deflate (netcdf-c runs it on
    // one thread) took 6x the time of the whole export to save a quarter of
    // the size; these doses of four decimals barely compress.
    v.Dose = nc.DefineVar("dose", NC_FLOAT, {timeDim, grid.Lat, grid.Lon},
                          {kDaysPerDoseChunk, static_cast<std::size_t>(kLats), static_cast<std::size_t>(kLons)}, false);
    nc.DefineFill(v.Dose, kDoseFillValue);
    nc.PutText(v.Dose, "long_name", "daily erythemally weighted UV dose");
    nc.PutText(v.Dose, "units", "kJ m-2");
    nc.PutText(v.Dose, "cell_methods", "time: sum");
    PlaceOnGrid(nc, v.Dose);
    nc.PutText(v.Dose, "comment",
               "Dose of the day weighted by the CIE erythemal action spectrum. Days without a dose greater than 0 "
               "in the year file (not given, missing, or a missing year file) hold _FillValue.");
    DescribeFile(nc, description, firstYear, lastYear);
    nc.EndDefinitions();
    return v;
}

// One day of the grid as the lat x lon slab of the file, invalid doses as fill.
void TakeDay(const YearGridArray& grid, int month, int day, std::array<float, kLats * kLons>& slab) {
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
        for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
            const float v = GridDose(grid, month, day, {lat, lon});
            slab[static_cast<std::size_t>((lat - kFirstLat) * kLons + (lon - kFirstLon))] =
                v > 0.0f ? v : kDoseFillValue;
        }
    }
}

void WriteYear(NcWriter& nc, const DailyVars& v, const YearGridArray& grid, int year, std::size_t firstRecord) {
    const double origin = EncodeDate(1958, 1, 1);
    std::vector<double> times, bounds;
    std::array<float, kLats * kLons> slab{};
    std::size_t record = firstRecord;
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= GregorianDaysInMonth(year, month); ++day) {
            const double t = EncodeDate(year, month, day) - origin;
            times.push_back(t);
            bounds.push_back(t);
            bounds.push_back(t + 1);
            TakeDay(grid, month, day, slab);
            const std::size_t start[] = {record, 0, 0};
            const std::size_t count[] = {1, static_cast<std::size_t>(kLats), static_cast<std::size_t>(kLons)};
            nc.PutBlock(v.Dose, start, count, slab.data());
            ++record;
        }
    }
    const std::size_t start[] = {firstRecord, 0};
    const std::size_t count[] = {times.size(), 2};
    nc.PutBlock(v.Time, start, count, times.data());
    nc.PutBlock(v.TimeBounds, start, count, bounds.data());
}

}  // namespace

int WriteDailyDosesNetcdf(OutputTarget& target, YearSpan years, const YearGridSource& source,
                          const FileDescription& description) {
    CheckSpan(years.First, years.Last);
    std::size_t days = 0;
    for (int year = years.First; year <= years.Last; ++year)
        days += static_cast<std::size_t>(GregorianDaysInYear(year));

    NcWriter nc(target.NetcdfPath(), target.Name());
    const DailyVars v = DefineDailyFile(nc, description, years.First, years.Last);
    PutGridAxes(nc, v.Axes);
    std::size_t record = 0;
    for (int year = years.First; year <= years.Last; ++year) {
        WriteYear(nc, v, source(year), year, record);
        record += static_cast<std::size_t>(GregorianDaysInYear(year));
    }
    nc.Close();
    return static_cast<int>(days);
}

}  // namespace cie
