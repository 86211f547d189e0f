// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics table's figures at every cell of any regular grid, by the
// table's rules (engine/statistics.h: only doses > 0 count, a month's sum
// is divided by the years whose day 1 of the month held one, the span's by
// its years), read a slab of days and a band of latitudes at a time: what
// GridStatisticsOf gives, to the bit on the year files' grid where the file
// holds the Gregorian days. Each day the series holds within the span
// counts in its month as the file has it; a year it lacks counts in the
// span and adds nothing.
//
// Memory, whatever the number of years, a band of latitudes at a time
// within kBandBytes: for each cell of the band a slab of K days of floats,
// its running figures (kStatisticsBytesPerCell, field by field) and its
// finished record, handed on and dropped when the band is done. A band
// reads only its latitudes of each day, and the series once in all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/statistics.h"
#include "engine/streamed_climate.h"
#include "engine/year_span.h"

namespace cie {

// A cell's running figures while its band is read, and its finished record.
inline constexpr std::size_t kStatisticsBytesPerCell = 20 + 12 * 24 + sizeof(StatisticsRecord);

// The rows of latitudes a band of StreamedStatisticsBands takes within
// `bandBytes`, each of its cells working in kStatisticsBytesPerCell, its
// slab and `moreBytesPerCell` of the caller's (a writer's staging).
std::size_t StatisticsRowsPerBand(const DaySlabs& series, std::size_t slabDays, std::size_t bandBytes = kBandBytes,
                                  std::size_t moreBytesPerCell = 0);

// Told the finished records of the rows [firstRow, firstRow + rows) of every
// column, cells[column * rows + row - firstRow], band after band in order of rows.
using StatisticsBand =
    std::function<void(std::size_t firstRow, std::size_t rows, std::span<const StatisticsRecord> cells)>;

// Every cell's figures over `years` (YearCount the span's years), each band
// handed to `band` once done; the days of a slab are added on `threads`
// threads, the figures the same however many. `yearStarted` (may be empty)
// hears of each year of the span once per band. The bands as
// StatisticsRowsPerBand gives them with `moreBytesPerCell`.
void StreamedStatisticsBands(const DaySlabs& series, YearSpan years, std::size_t slabDays, int threads,
                             const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                             const StatisticsBand& band, std::size_t moreBytesPerCell = 0);

}  // namespace cie
