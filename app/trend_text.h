// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A trend's figures as the annual chart's legend and the trend map's tooltip
// give them.
#include <QString>

#include "engine/trend.h"

namespace cie {

// "+1.23 kJ/m2 per decade" of the least-squares slope, "n/a" without one.
QString SlopeText(const TrendFigures& trend, const QString& unit);
// "95 %: +0.50 to +2.00; Sen's slope +1.10; p = 0.012; 45 years", a figure
// the series cannot give written "n/a" (the number of years always).
QString TrendDetailsText(const TrendFigures& trend);
// The legend's HTML: "trend " and the slope, the interval, and the rest, a
// line each, since one line is cut short in the room beside the chart.
QString TrendLegendText(const TrendFigures& trend, const QString& unit);

}  // namespace cie
