// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of each year's annual sum at one cell over a span of years,
// with the least-squares trend of engine/trend.h and its slope per decade
// in the legend.
#include <map>

#include "app/dose_unit.h"

class QChart;
class QValueAxis;

namespace cie {

// kJ/m2 by year: the years without a sum are absent.
using AnnualSumsByYear = std::map<int, double>;

// Replaces the series of `chart`: the finite sums of firstYear..lastYear at
// (lat, lon) as points joined by a thin line, and their trend line when
// there are two years or more; fits `sumsAxis` to the sums and `yearAxis`
// to the span. The sums, the trend and its figures in the legend are in
// `unit` (the axis title is the caller's). Returns whether a year of the
// span has a sum (else the chart has nothing to draw).
bool FillAnnualChart(QChart* chart, QValueAxis* sumsAxis, QValueAxis* yearAxis, int firstYear, int lastYear, double lat,
                     double lon, const AnnualSumsByYear& sums, DoseUnit unit);

}  // namespace cie
