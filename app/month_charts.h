// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two month charts of the page "Charts", from the statistics on show:
// the average monthly sums as bars, and the average daily dose of each
// month as a line over the band from its smallest to its largest daily dose.
#include <QString>

#include "app/dose_unit.h"
#include "engine/statistics.h"

class QChart;
class QValueAxis;

namespace cie {

// Replaces the series of `sums` (bars, titled `title` with runs of blanks
// folded to one) and of `range` (one band and line per run of neighbouring
// months, a lone month as points), and fits their value axes. `s` as
// FinishStatistics leaves it (kJ/m2), drawn in `unit`; a month without a
// valid dose (MonthMax -9999, MonthMin 9999, or non-finite figures) gets a
// bar of 0 and no point. Returns whether any month has a valid dose, so that
// `range` has a line. The axes' titles are the caller's.
bool FillMonthCharts(QChart* sums, QValueAxis* sumsAxis, QChart* range, QValueAxis* rangeAxis,
                     const StatisticsRecord& s, const QString& title, DoseUnit unit);

}  // namespace cie
