// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trend_text.h"

namespace cie {

namespace {

// With the sign always written, as a slope is read.
QString Signed(const std::optional<double>& v) {
    if (!v) return QStringLiteral("n/a");
    // A negative number brings its own minus, so only zero and above get a sign added: 1.234
    // becomes "+1.23", -0.5 becomes "-0.50".
    return (*v >= 0 ? "+" : "") + QString::number(*v, 'f', 2);
}

QString PText(const std::optional<double>& p) {
    if (!p) return QStringLiteral("p n/a");
    // Three decimals would turn 0.0004 into "0.000", so such values are given as a bound; 0.0123
    // becomes "p = 0.012".
    if (*p < 0.001) return QStringLiteral("p < 0.001");
    return "p = " + QString::number(*p, 'f', 3);
}

}  // namespace

QString SlopeText(const TrendFigures& trend, const QString& unit) {
    return Signed(trend.Slope) + " " + unit + " per decade";
}

namespace {

QString IntervalText(const TrendFigures& trend) {
    // One bound alone is not shown: both must be there, or the interval reads "n/a".
    return "95 %: " + (trend.SlopeLow && trend.SlopeHigh ? Signed(trend.SlopeLow) + " to " + Signed(trend.SlopeHigh)
                                                         : QStringLiteral("n/a"));
}

QString RestText(const TrendFigures& trend) {
    return "Sen's slope " + Signed(trend.TheilSen) + "; " + PText(trend.MannKendallP) + "; " +
           QString::number(trend.Values) + (trend.Values == 1 ? " year" : " years");
}

}  // namespace

QString TrendDetailsText(const TrendFigures& trend) { return IntervalText(trend) + "; " + RestText(trend); }

QString TrendLegendText(const TrendFigures& trend, const QString& unit) {
    // Each part is escaped before the joining, so the "<" of "p < 0.001" shows as text while the
    // line breaks stay markup.
    return ("trend " + SlopeText(trend, unit)).toHtmlEscaped() + "<br>" + IntervalText(trend).toHtmlEscaped() + "<br>" +
           RestText(trend).toHtmlEscaped();
}

}  // namespace cie
