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
// Memory, whatever the number of years: a slab of K days x cells floats;
// the current year's tallies, 12 x cells x 20 bytes; the running normals,
// 13 x cells x 32 bytes, and the result, 13 x cells x 56 bytes (Normal).
// When the rules count polar night, a first pass adds the span's day totals
// (12 x 31 x cells x 10 bytes), kept only until each cell's polar night
// masks (12 x cells x 4 bytes) are known: at most about 4 kB a cell. The
// files are read twice then, once else.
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

// A series of daily grids of `Cells` cells each: its days (strictly
// increasing, in `Calendar`) and a reader of days [first, first + count)
// into out ([day][cell], kJ/m2, a dose <= 0 missing).
struct DaySlabs {
    std::size_t Cells = 0;
    CfCalendar Calendar = CfCalendar::Standard;
    std::span<const CfDate> Days;
    std::function<void(std::size_t first, std::size_t count, std::span<float> out)> Read;
};

// A CF source's days; the cells in its order, longitude by longitude,
// latitude fastest (on the year files' grid, GridCellIndex). The source
// must outlive the slabs.
DaySlabs SlabsOf(const CfGridSource& source);

// The days read at once unless asked otherwise: a month's.
inline constexpr std::size_t kSlabDays = 31;

// Calls perDay(date, doses) for each day of the series within `years` in
// order, doses [cell] of that day, read `slabDays` (> 0) at a time.
void ForEachDayOf(const DaySlabs& series, YearSpan years, std::size_t slabDays,
                  const std::function<void(const CfDate& date, const float* doses)>& perDay);

// Each cell's months and year for each year of `years` in turn (a year the
// series lacks has no month), as GridClimate finishes them: `finished` is
// called once per cell and year, on `threads` threads, for one year's cells
// at a time (a cell on one thread only). `yearStarted` (may be empty) is
// told of each year before its days are added. Memory as StreamedNormals'
// without its normals.
void StreamedYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                   const std::function<void(std::int32_t year)>& yearStarted,
                   const std::function<void(std::size_t cell, const YearValues& year)>& finished);

// Every cell's normals over `years` (a year the series lacks counts in the
// span and adds no month), cells in the series' order. `yearStarted` (may
// be empty) is told of each year before its days are added. Each year is
// finished on `threads` threads; the figures do not depend on how many.
std::vector<Normals> StreamedNormals(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                     std::size_t slabDays = kSlabDays, int threads = 1,
                                     const std::function<void(std::int32_t year)>& yearStarted = {});

}  // namespace cie
