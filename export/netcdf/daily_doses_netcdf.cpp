// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/daily_doses_netcdf.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/year_grid.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_file.h"
#include "io/netcdf/cf_time.h"
#include "text/calendar.h"
#include "text/platform_error.h"

namespace cie {

namespace {

// Writes daily UV doses to NetCDF along two paths that share DailyVars, DefineDoseVar and the fill
// value. One takes year grids of the fixed whole-degree grid and writes a record a day; the other
// copies a day series on its own grid and calendar, slab by slab. Both check their input before
// opening the writer, then define dimensions, variables and global attributes, end the
// definitions, write axes and data through the ids in DailyVars, and close. Doses not greater than
// 0 become kDoseFillValue, which the assertion ties to the library's own float fill.
static_assert(kDoseFillValue == NC_FILL_FLOAT);

// Called before the file is opened, so a bad span leaves nothing half written. The order test
// comes first: 1500-1400 is reported as backwards, not as out of range.
void CheckSpan(int firstYear, int lastYear) {
    const std::string span = std::to_string(firstYear) + "-" + std::to_string(lastYear);
    if (firstYear > lastYear) throw PlatformError("The years " + span + " run backwards: give the first year first");
    // Testing the two ends is enough, since with the order already checked every year between them
    // lies in the range too.
    for (const int year : {firstYear, lastYear}) {
        if (year < kFirstNetcdfYear || year > kLastNetcdfYear)
            throw PlatformError("The year " + std::to_string(year) + " lies outside " +
                                std::to_string(kFirstNetcdfYear) + "-" + std::to_string(kLastNetcdfYear) +
                                ", the years a NetCDF file's standard calendar covers");
    }
}

// The variable ids handed from the define step to the write step; -1 stands for a variable not
// defined yet.
struct DailyVars {
    int Time = -1, TimeBounds = -1, Dose = -1;
    GridAxes Axes;
};

// The dose variable of both daily files, uncompressed in `chunks`.
int DefineDoseVar(NcWriter& nc, const std::vector<int>& dims, const std::vector<std::size_t>& chunks,
                  const std::string& comment) {
    // The last argument turns compression off. The chunk sizes follow the order of `dims`: days,
    // latitudes, longitudes.
    const int dose = nc.DefineVar("dose", NC_FLOAT, dims, chunks, false);
    // The fill has to be set while the file is still being defined, before any dose is written,
    // and must be a float like the variable.
    nc.DefineFill(dose, kDoseFillValue);
    nc.PutText(dose, "long_name", "daily erythemally weighted UV dose");
    nc.PutText(dose, "units", "kJ m-2");
    nc.PutText(dose, "cell_methods", "time: sum");
    PlaceOnGrid(nc, dose);
    nc.PutText(dose, "comment", comment);
    return dose;
}

// Defines the whole year-file layout and leaves define mode, so the caller can write data at once.
// The ids it returns are the only link between the definitions and the later writes.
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
    // The bounds share the time dimension and the two-valued dimension that the latitude and
    // longitude bounds use, so each record has one start and one end.
    v.TimeBounds = nc.DefineVar("time_bnds", NC_DOUBLE, {timeDim, grid.Bounds}, {kDaysPerAxisChunk, 2});
    v.Axes = DefineGridAxes(nc, grid);
    // Uncompressed, a month of days to a chunk: deflate (netcdf-c runs it on
    // one thread) took 6x the time of the whole export to save a quarter of
    // the size; these doses of four decimals barely compress.
    v.Dose = DefineDoseVar(nc, {timeDim, grid.Lat, grid.Lon},
                           {kDaysPerDoseChunk, static_cast<std::size_t>(kLats), static_cast<std::size_t>(kLons)},
                           "Dose of the day weighted by the CIE erythemal action spectrum. Days without a dose greater "
                           "than 0 in the year file (not given, missing, or a missing year file) hold _FillValue.");
    DescribeFile(nc, description, firstYear, lastYear);
    nc.EndDefinitions();
    return v;
}

// One day of the grid as the lat x lon slab of the file, invalid doses as fill.
void TakeDay(const YearGridArray& grid, int month, int day, std::array<float, kLats * kLons>& slab) {
    // The loops run over degrees, not indices. With 61 longitudes from -25, latitude 32 and
    // longitude -24 land at (32 - 31) * 61 + 1 = 62, so longitude varies fastest as the file's
    // dimension order demands.
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
        for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
            // The comparison is written as v > 0, so zero, negative values and NaN all take the
            // fill branch.
            const float v = GridDose(grid, month, day, {lat, lon});
            slab[static_cast<std::size_t>((lat - kFirstLat) * kLons + (lon - kFirstLon))] =
                v > 0.0f ? v : kDoseFillValue;
        }
    }
}

// Writes one year starting at `firstRecord`. Doses go out day by day through one reused slab,
// while times and bounds are collected and written in one block at the end, so all three variables
// cover the same records.
void WriteYear(NcWriter& nc, const DailyVars& v, const YearGridArray& grid, int year, std::size_t firstRecord) {
    // Must stay the date named in the units text that DefineTimeAxis writes. 1 January 1958 gets
    // time 0 and bounds 0 and 1, 1 January 1959 gets 365, and earlier years get negative times.
    const double origin = EncodeDate(1958, 1, 1);
    std::vector<double> times, bounds;
    std::array<float, kLats * kLons> slab{};
    std::size_t record = firstRecord;
    for (int month = 1; month <= kMonths; ++month) {
        // The calendar sets the number of records, not the grid: February gives 28 or 29 of them,
        // whatever else the grid holds for that month.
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
    // Two entries serve both writes: the one-dimensional time variable uses just the first start
    // and count, the bounds use both, with times.size() pairs of values.
    const std::size_t start[] = {firstRecord, 0};
    const std::size_t count[] = {times.size(), 2};
    nc.PutBlock(v.Time, start, count, times.data());
    nc.PutBlock(v.TimeBounds, start, count, bounds.data());
}

}  // namespace

// Counts the days, defines the file, then pulls one year at a time from `source` and writes it
// before asking for the next. An exception from the source or a write leaves before Close.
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
        // Advances by the full length of the year, which is what WriteYear has just written. After
        // a first year of 365 days the second starts at record 365, leaving no gap and no overlap.
        record += static_cast<std::size_t>(GregorianDaysInYear(year));
    }
    nc.Close();
    return static_cast<int>(days);
}

namespace {

// The CF names for the calendar attribute. They must agree with the calendar CfDayNumber counts
// in, or readers would turn the same day numbers into other dates.
const char* CalendarText(CfCalendar calendar) {
    switch (calendar) {
        case CfCalendar::Standard: return "standard";
        case CfCalendar::ProlepticGregorian: return "proleptic_gregorian";
        case CfCalendar::NoLeap: return "noleap";
        case CfCalendar::AllLeap: return "all_leap";
        case CfCalendar::Day360: return "360_day";
        case CfCalendar::Julian: return "julian";
    }
    return "standard";
}

// Rows [0, n) of a day laid out [lon * rows + row] into out[row * lons + lon],
// each dose > 0 as it is and any other as fill: in tiles, so that both the
// reads and the writes stay within a few cache lines at a time.
void TransposeRows(const float* day, std::size_t rows, std::size_t n, std::size_t lons, float* out) {
    // A tile is 32 x 32 doses, and the std::min calls cut the tiles at the right and lower edges,
    // so sizes that are no multiple of 32 are covered exactly once.
    constexpr std::size_t kTile = 32;
    for (std::size_t r0 = 0; r0 < n; r0 += kTile) {
        const std::size_t r1 = std::min(r0 + kTile, n);
        for (std::size_t l0 = 0; l0 < lons; l0 += kTile) {
            const std::size_t l1 = std::min(l0 + kTile, lons);
            for (std::size_t r = r0; r < r1; ++r)
                for (std::size_t lon = l0; lon < l1; ++lon) {
                    // The stride is `rows`, the full height of the grid, even when only `n` rows
                    // are taken. With 4 rows and 3 longitudes, row 1 of longitude 2 is read from
                    // day[9] and written to out[5].
                    const float dose = day[lon * rows + r];
                    out[r * lons + lon] = dose > 0.0f ? dose : kDoseFillValue;
                }
        }
    }
}

// The copy's variables; its dose chunked `chunkDays` x `chunkRows` x every longitude.
DailyVars DefineCopyFile(NcWriter& nc, const CfGrid& grid, const std::string& timeUnits, CfCalendar calendar,
                         std::size_t chunkDays, std::size_t chunkRows) {
    // Defines variables only: unlike DefineDailyFile it leaves the global attributes and the end
    // of the definitions to the caller. The time variable is spelled out here because
    // DefineTimeAxis fixes the units to 1958 and the calendar to standard.
    const int timeDim = nc.DefineDim("time", NC_UNLIMITED);
    const GridDims dims = DefineGridDims(nc, grid);
    DailyVars v;
    constexpr std::size_t kDaysPerAxisChunk = 366;
    v.Time = nc.DefineVar("time", NC_DOUBLE, {timeDim}, {kDaysPerAxisChunk});
    nc.PutText(v.Time, "standard_name", "time");
    nc.PutText(v.Time, "long_name", "time");
    nc.PutText(v.Time, "units", timeUnits);
    nc.PutText(v.Time, "calendar", CalendarText(calendar));
    nc.PutText(v.Time, "axis", "T");
    nc.PutText(v.Time, "bounds", "time_bnds");
    v.TimeBounds = nc.DefineVar("time_bnds", NC_DOUBLE, {timeDim, dims.Bounds}, {kDaysPerAxisChunk, 2});
    v.Axes = DefineGridAxes(nc, dims);
    // Uncompressed, as the year files' copy (deflate runs on one thread).
    v.Dose = DefineDoseVar(nc, {timeDim, dims.Lat, dims.Lon}, {chunkDays, chunkRows, grid.Longitudes.size()},
                           "Dose of the day weighted by the CIE erythemal action spectrum, copied from the source on "
                           "its own grid and calendar without regridding. Doses the source marks missing or gives as "
                           "0 or less hold _FillValue.");
    return v;
}

}  // namespace

// Fits whole days into kCopyBytes. A grid of 1440 x 720 cells takes about 4 MB a day, so 64 would
// fit and the cap gives 31; 3600 x 1800 cells take about 26 MB, giving 10. The inner max keeps
// zero cells from dividing by zero.
std::size_t CopySlabDays(std::size_t cells) {
    return std::clamp<std::size_t>(kCopyBytes / (std::max<std::size_t>(cells, 1) * sizeof(float)), 1,
                                   kDaysPerDoseChunk);
}

std::size_t WriteGridDosesNetcdf(OutputTarget& target, const DaySlabs& series, const CfGrid& grid, YearSpan years,
                                 const FileDescription& description, const std::string& source,
                                 const std::function<void(std::int32_t year)>& yearStarted) {
    // Both searches need series.Days in ascending order of year. They give the half-open range
    // [first, last) of days whose year lies in the span.
    const auto first =
        static_cast<std::size_t>(std::lower_bound(series.Days.begin(), series.Days.end(), years.First,
                                                  [](const CfDate& d, std::int32_t y) { return d.Year < y; }) -
                                 series.Days.begin());
    const auto last =
        static_cast<std::size_t>(std::upper_bound(series.Days.begin(), series.Days.end(), years.Last,
                                                  [](std::int32_t y, const CfDate& d) { return y < d.Year; }) -
                                 series.Days.begin());
    // Catches an empty series, a span outside the data and a backward span alike, and makes
    // Days[first] and Days[last - 1] valid below.
    if (first >= last) throw PlatformError("No day of the data set lies in the span");
    if (grid.Latitudes.size() != series.Rows || grid.Longitudes.size() != series.Columns)
        throw PlatformError("The grid is not the data set's");
    const std::size_t rows = series.Rows, lons = series.Columns, cells = series.Cells();
    const std::size_t slabDays = CopySlabDays(cells);
    // Chunks of about 4 MiB: a cell's time series reads one chunk a slab.
    constexpr std::size_t kChunkBytes = std::size_t{4} << 20;
    // With 31 days and 1440 longitudes a row takes 178,560 bytes, so 23 rows make a chunk just
    // under 4 MiB. The clamp keeps at least one row and no more than the grid has.
    const std::size_t chunkRows =
        std::clamp<std::size_t>(kChunkBytes / (slabDays * std::max<std::size_t>(lons, 1) * sizeof(float)), 1, rows);
    const CfDate& firstDay = series.Days[first];
    // The first copied day is time 0, matching the "days since" text built from the same date.
    // Both use the series' calendar.
    const std::int64_t origin = CfDayNumber(series.Calendar, firstDay);

    NcWriter nc(target.NetcdfPath(), target.Name());
    const DailyVars v =
        DefineCopyFile(nc, grid, "days since " + FormatCfDate(firstDay), series.Calendar, slabDays, chunkRows);
    DescribeFile(nc, description, FormatCfDate(firstDay), FormatCfDate(series.Days[last - 1]), source);
    nc.EndDefinitions();
    PutGridAxes(nc, v.Axes, grid);

    std::vector<float> slab(slabDays * cells), block(slabDays * chunkRows * lons);
    std::vector<double> times, bounds;
    std::int32_t told = 0;
    for (std::size_t start = first; start < last; start += slabDays) {
        const std::size_t count = std::min(slabDays, last - start);
        for (std::size_t d = 0; d < count; ++d) {
            const CfDate& day = series.Days[start + d];
            // The test for the first day matters because `told` starts at 0, which could equal a
            // real year. The call comes before the slab is read, so a slab spanning a new year
            // announces both years first.
            if (yearStarted && (start + d == first || day.Year != told)) yearStarted(day.Year);
            told = day.Year;
        }
        series.Read(start, count, 0, rows, std::span<float>(slab.data(), count * cells));
        // The reader's days run longitude by longitude, latitude fastest; the file's latitude outer.
        for (std::size_t firstRow = 0; firstRow < rows; firstRow += chunkRows) {
            // The last band may be shorter. Its days are then packed n * lons apart in `block`,
            // matching the counts given to PutBlock; a stride of chunkRows would misplace every
            // day after the first.
            const std::size_t n = std::min(chunkRows, rows - firstRow);
            for (std::size_t d = 0; d < count; ++d)
                TransposeRows(slab.data() + d * cells + firstRow, rows, n, lons, block.data() + d * n * lons);
            // Records count from the first copied day, not from the start of the series. Starts
            // are multiples of slabDays and chunkRows, so a full block fills exactly one chunk.
            const std::size_t at[] = {start - first, firstRow, 0}, size[] = {count, n, lons};
            nc.PutBlock(v.Dose, at, size, block.data());
        }
        times.clear();
        bounds.clear();
        for (std::size_t d = 0; d < count; ++d) {
            // Subtracted as integers, then converted. A day absent from the series leaves a jump
            // in the times but no empty record.
            const auto t = static_cast<double>(CfDayNumber(series.Calendar, series.Days[start + d]) - origin);
            times.push_back(t);
            bounds.push_back(t);
            bounds.push_back(t + 1);
        }
        const std::size_t at[] = {start - first, 0}, size[] = {count, 2};
        nc.PutBlock(v.Time, at, size, times.data());
        nc.PutBlock(v.TimeBounds, at, size, bounds.data());
    }
    nc.Close();
    return last - first;
}

}  // namespace cie
