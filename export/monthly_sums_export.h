// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Monthly sums: each year's monthly statistics over a span at one cell.
#include <functional>
#include <ostream>

#include "engine/cell_years.h"
#include "engine/statistics.h"
#include "export/export_request.h"

namespace cie {

// Everything after the first line: the header row, then for every year of
// the span (asked of `years` in turn) that year's statistics of each month
// whose last day lies in StartDate..EndDate. `s` ends as the last year's
// finished statistics; `yearFinished` is called with it after each year.
void WriteMonthlySums(std::ostream& out, const ExportRequest& request, const CellYearSource& years, StatisticsRecord& s,
                      const std::function<void(const StatisticsRecord&)>& yearFinished);

}  // namespace cie
