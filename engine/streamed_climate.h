// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The normals of every cell of any regular grid, read a slab of days at a
// time: the same months, years and means as GridNormals over a GridClimate
// (engine/grid_climate.h), to the bit on the year files' grid, without
// keeping a tally per year. The days keep their own calendar: a month of a
// noleap or 360_day year has that calendar's days, and is complete by the
// rules (at most MaxMissingDays of those days missing, no longer run) as a
// Gregorian one is; its annual mean daily dose is over the calendar's year.
//
// Memory, a band of latitudes at a time within kBandBytes: for each cell of
// the band two slabs of K days of floats (the one worked on and the next,
// read meanwhile on a thread of its own), the year's tallies (12 x 20
// bytes), its running and finished normals (kNormalBytesPerCell) and, when
// the rules count polar night, the span's day totals (12 x 31 x 10 bytes,
// then 12 x 4 bytes of polar night masks). With polar night the night of
// the whole span must be known before a year is finished: a band either
// keeps the tallies of every year the series holds (12 x 20 bytes each)
// and is read once, or is read twice, the totals first (PlanBands chooses;
// the bands are lower as the years grow in the first way, never above
// kBandBytes either way). StreamedNormalBands hands each band on when done,
// so nothing grows with the grid either; StreamedNormals keeps the whole
// grid's result (13 x cells x 56 bytes). A band reads only its latitudes of
// each day. With polar night the series is also read a day at a time over
// the whole grid for the months each year holds data in anywhere (the
// witnesses of polar night): a month's first day with a dose ends its reads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/normals.h"
#include "engine/year_span.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

// A series of daily grids of Columns x Rows cells (longitudes x latitudes,
// a column's latitudes together): its days (strictly increasing, in
// `Calendar`) and a reader of days [first, first + count) of the rows
// [firstRow, firstRow + rows) into out ([day][column][row - firstRow],
// kJ/m2, a dose <= 0 missing).
struct DaySlabs {
    std::size_t Columns = 0, Rows = 0;
    CfCalendar Calendar = CfCalendar::Standard;
    std::span<const CfDate> Days;
    std::function<void(std::size_t first, std::size_t count, std::size_t firstRow, std::size_t rows,
                       std::span<float> out)>
        Read;
    // May be empty: the same days and rows laid out [day][row - firstRow][column],
    // which the bands of StreamedYears read instead when given (a file's
    // usual order: nothing to turn over). Either reader is called on one
    // thread at a time, not always the caller's.
    std::function<void(std::size_t first, std::size_t count, std::size_t firstRow, std::size_t rows,
                       std::span<float> out)>
        ReadRows;
    std::size_t Cells() const { return Columns * Rows; }
};

// A CF source's days; the cells in its order, longitude by longitude,
// latitude fastest (on the year files' grid, GridCellIndex). The source
// must outlive the slabs.
DaySlabs SlabsOf(const CfGridSource& source);

// The days read at once unless asked otherwise: a month's.
inline constexpr std::size_t kSlabDays = 31;
// The most a band of latitudes works in at once, unless asked otherwise.
inline constexpr std::size_t kBandBytes = std::size_t{256} << 20;

// Calls perDay(date, doses) for each day of the series within `years` in
// order, doses [cell] of that day, read `slabDays` (> 0) at a time (the
// next slab read on a thread of its own while perDay runs).
void ForEachDayOf(const DaySlabs& series, YearSpan years, std::size_t slabDays,
                  const std::function<void(const CfDate& date, const float* doses)>& perDay);

// Each cell's months and year for each year of `years` in turn (a year the
// series lacks has no month), as GridClimate finishes them: `finished` is
// called once per cell and year, on `threads` threads, for one year's cells
// at a time (a cell on one thread only), the years in order. `yearStarted`
// (may be empty) is told of each year before its days are added. Memory as
// StreamedNormals' without its result and normals.
// The grid is taken a band of latitudes at a time, each band's years in
// turn (`yearStarted` hears of them once per band), within `bandBytes`, as
// PlanBands plans it: read once, a band's years are finished after its
// last day.
void StreamedYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                   const std::function<void(std::int32_t year)>& yearStarted,
                   const std::function<void(std::size_t cell, const YearValues& year)>& finished,
                   std::size_t bandBytes = kBandBytes);

// Rows [FirstRow, FirstRow + Rows) of every column of a series.
struct RowBand {
    std::size_t FirstRow = 0, Rows = 0;
};

// StreamedYears over the rows `within` alone, `rowsPerBand` (> 0) rows at a
// time (bands the caller sized for two passes: RowsPerBand), bandDone(band)
// told after each band's years; a cell's figures are those of the whole
// grid's run (the witnesses of polar night are still the whole grid's).
void StreamedYearBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                       int threads, const std::function<void(std::int32_t year)>& yearStarted,
                       const std::function<void(std::size_t cell, const YearValues& year)>& finished, RowBand within,
                       std::size_t rowsPerBand, const std::function<void(RowBand band)>& bandDone);

// The rows of latitudes a band takes within `bandBytes`, each of its cells
// working in what StreamedYears needs reading it twice with polar night
// (one year's tallies) and `moreBytesPerCell` of the caller's.
std::size_t RowsPerBand(const DaySlabs& series, const ClimateRules& rules, std::size_t slabDays,
                        std::size_t bandBytes = kBandBytes, std::size_t moreBytesPerCell = 0);

// How StreamedYears takes the grid: bands of Rows rows of latitudes, and,
// with polar night, whether each band is read once (OnePass: every year's
// tallies kept while the night is gathered from the same slabs) or twice
// (the night first, then the years one at a time). One pass while its
// bands, within `bandBytes` with `moreBytesPerCell` of the caller's, are
// at least a quarter of the height of two passes' (RowsPerBand). The bands
// are made even: as many as those rows need, none more than a row lower.
struct BandPlan {
    std::size_t Rows = 1;
    bool OnePass = true;
};
BandPlan PlanBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                   std::size_t bandBytes = kBandBytes, std::size_t moreBytesPerCell = 0);

// StreamedYears over several spans a band of `rowsPerBand` latitudes (as
// RowsPerBand gives them) at a time: for each band every span's years in
// turn, finished(span index, cell, year) as StreamedYears tells them (each
// span's polar night its own), then bandDone(firstRow, rows), so that a
// caller may keep what it needs of the band's years of all the spans
// together, and for that band only.
void StreamedSpanBands(const DaySlabs& series, std::span<const YearSpan> spans, const ClimateRules& rules,
                       std::size_t slabDays, int threads, const std::function<void(std::int32_t year)>& yearStarted,
                       const std::function<void(std::size_t span, std::size_t cell, const YearValues& year)>& finished,
                       std::size_t rowsPerBand,
                       const std::function<void(std::size_t firstRow, std::size_t rows)>& bandDone);

// What StreamedNormalBands keeps of a cell while its band runs: its running
// normals and its finished ones.
inline constexpr std::size_t kNormalBytesPerCell = sizeof(NormalsTally) + sizeof(Normals);

// Told the normals of the rows [firstRow, firstRow + rows) of every column,
// normals[column * rows + row - firstRow], band after band in order of rows.
using NormalBand = std::function<void(std::size_t firstRow, std::size_t rows, std::span<const Normals> normals)>;

// StreamedNormals' figures a band of latitudes at a time, each band handed
// to `band` once done: memory within bandBytes (RowsPerBand with
// kNormalBytesPerCell), whatever the size of the grid.
void StreamedNormalBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                         int threads, const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                         const NormalBand& band);

// Every cell's normals over `years` (a year the series lacks counts in the
// span and adds no month), cells in the series' order. `yearStarted` (may
// be empty) is told of each year before its days are added. Each year is
// finished on `threads` threads; the figures do not depend on how many.
// `yearStarted` hears of the years once per band.
std::vector<Normals> StreamedNormals(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                     std::size_t slabDays = kSlabDays, int threads = 1,
                                     const std::function<void(std::int32_t year)>& yearStarted = {},
                                     std::size_t bandBytes = kBandBytes);

}  // namespace cie
