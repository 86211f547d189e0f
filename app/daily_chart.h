// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of one year's daily doses at a cell, on the month axis of the
// month charts, with a chosen day marked.
#include <array>

#include "app/dose_unit.h"
#include "engine/cell_years.h"
#include "engine/year_grid.h"

class QChart;
class QValueAxis;

namespace cie {

// One cell over one year, kJ/m2, indexed [month-1][day-1]; <= 0 means missing.
using CellYearDoses = CellDoses;

// Replaces the series of `chart`: the doses of `year` at (lat, lon) over the
// days of that year (February has 29 days when the year is divisible by
// 4), with day (markMonth, markDay) marked when the year has it. Each month
// spans the same width as on the month charts, its days evenly within it. A
// missing day (<= 0 or not finite) breaks the line: one series per run of
// valid days. The doses are drawn in `unit`, and `axis` fits the valid ones
// (its title is the caller's).
void FillDailyChart(QChart* chart, QValueAxis* axis, int year, double lat, double lon, const CellYearDoses& doses,
                    int markMonth, int markDay, DoseUnit unit);

}  // namespace cie
