// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-grid statistics as CSV: for every cell, the figures the
// statistics table shows for that cell over the same span of years, in the
// dialect of the program's own CSV files (export/csv_dialect.h).
#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>

#include "engine/grid_climatology.h"
#include "export/csv_dialect.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

// "lat;lon;month;avg_monthly_sum;avg_daily_sum;min_daily_sum;max_daily_sum"
// with the dialect's separator.
std::string GridStatsCsvHeader(const CsvDialect& dialect);

// The comment and header, then for each latitude 31..80 and, within it,
// each longitude -25..35: twelve rows for months 1..12 and one for the span
// (month 0). The figures as FormatDose gives them, as the table shows them;
// a month (or a span) without any valid dose at the cell has its four
// figure fields empty.
void WriteGridStatsCsv(std::ostream& out, const GridStatistics& stats, const CsvDialect& dialect);

// The same on a data set's own grid a band of latitudes at a time: the
// comment and header, then the rows of each band in order, `band` the
// records of latitudes [firstRow, firstRow + rows), band[lon * rows + row -
// firstRow]; each cell's latitude and longitude as the grid gives them.
void WriteGridStatsCsvHead(std::ostream& out, const CsvDialect& dialect);
void WriteGridStatsCsvRows(std::ostream& out, std::span<const StatisticsRecord> band, const CfGrid& grid,
                           std::size_t firstRow, std::size_t rows, const CsvDialect& dialect);

}  // namespace cie
