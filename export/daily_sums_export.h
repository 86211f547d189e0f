// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Daily sums: the stored dose of every day of a date range at one cell.
#include <ostream>

#include "engine/year_source.h"
#include "export/export_request.h"

namespace cie {

// Everything after the first line: the header row, then the stored dose of
// every day from StartDate to EndDate at the cell, asking `years` for each
// year of the span in turn (one grid at a time, so memory stays flat), each
// pass dated with its own year.
void WriteDailySums(std::ostream& out, const ExportRequest& request, const YearGridSource& years);

}  // namespace cie
