// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-grid climatology as CSV: for every cell, the figures the
// statistics table shows for that cell over the same span of years.
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/grid_climatology.h"

namespace cie {

// The CSV header row, fields joined by the separator; the names carry the
// units: "LAT [deg N]", "LON [deg E]", "MONTH", then the four figures in
// "[kJ/m2]".
std::string GridStatsCsvHeader(std::string_view separator);

// The header row, then for each latitude 31..80 and, within it, each
// longitude -25..35: twelve rows for months 1..12 and one "YEAR" row.
// Fields: latitude, longitude, month, average monthly (annual) sum, average
// daily sum, minimum and maximum daily sum, the figures as FormatDose gives
// them; a month (or a span) without any valid dose at the cell has its four
// figure fields empty.
// Rows end with CR LF. `separator` is ";" or ",".
void WriteGridStatsCsv(std::ostream& out, const GridStatistics& stats, std::string_view separator);

}  // namespace cie
