// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Daily sums: the stored dose of every day of a date range at one cell.
#include <ostream>

#include "engine/cell_years.h"
#include "export/export_request.h"

namespace cie {

// Everything after the first line: the header row, then the stored dose of
// every day from StartDate to EndDate at the cell, asking `years` for the
// cell's year of each year of the span in turn (one at a time, so memory stays flat), each
// pass dated with its own year.
void WriteDailySums(std::ostream& out, const ExportRequest& request, const CellYearSource& years);

}  // namespace cie
