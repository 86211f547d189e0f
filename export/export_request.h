// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the three CSV exports share: the request a command fixes before the
// file is touched, the title and the first line. Output bytes: the degree
// sign is the single byte 0xB0, every line ends with CR LF.
#include <cstdint>
#include <string>

#include "engine/grid_cell.h"

namespace cie {

enum class ExportKind { MonthlyStatistic, DailySums, MonthlySums };

// What one export writes, fixed before the file is touched.
struct ExportRequest {
    ExportKind Kind = ExportKind::MonthlyStatistic;
    std::string Path;       // as the save dialog returned it
    std::string Separator;  // ";" or ","
    CellPlace Cell;         // clamped into the grid; its centre is what the texts name
    // Day counts, only compared; set for the two sums exports only.
    std::int32_t StartDate = 0;
    std::int32_t EndDate = 0;
    // The span of years the sums exports read, in the controls' order (none
    // when the end year lies before the start year).
    std::int64_t FirstYear = 0;
    std::int64_t LastYear = 0;
};

// "Monthly statistic", "Daily sums" or "Monthly sums".
std::string ExportTitle(ExportKind kind);

// The first line, CR LF included, e.g.
// "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n"; on another grid
// the centre's degrees, "0.125\xB0 [E]50.375\xB0 [N] ...".
std::string ExportFirstLine(ExportKind kind, const CellPlace& cell);

}  // namespace cie
