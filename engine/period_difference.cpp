// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/period_difference.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

namespace cie {

namespace {

// Compares two periods at one place, month by month and for the year. Yearly values are first
// reduced to arrays of sums with NaN where a figure is incomplete. Change then takes the
// difference from the periods' normals and the p-value from the single years' sums, which Picked
// filters and WelchP tests.
struct Moments {
    double N = 0, Mean = 0, Variance = 0;  // the sample variance (n - 1)
};

Moments MomentsOf(std::span<const double> x) {
    Moments m;
    m.N = static_cast<double>(x.size());
    if (x.empty()) return m;
    for (const double v : x) m.Mean += v;
    m.Mean /= m.N;
    for (const double v : x) m.Variance += (v - m.Mean) * (v - m.Mean);
    // A single value keeps the variance 0 instead of dividing 0 by 0.
    if (x.size() > 1) m.Variance /= m.N - 1;
    return m;
}

// The sums of `at` (0 the year, m a month) of the years that have one, in order.
std::vector<double> Picked(std::span<const YearlySums> years, std::size_t at) {
    std::vector<double> values;
    for (const YearlySums& y : years)
        if (!std::isnan(y[at])) values.push_back(y[at]);
    return values;
}

SumChange Change(std::span<const YearlySums> a, const Normal& na, std::span<const YearlySums> b, const Normal& nb,
                 std::size_t at) {
    SumChange c;
    c.YearsA = na.Years;
    c.YearsB = nb.Years;
    // Without both normals only the year counts are returned, which show which period fell short.
    if (!na.Sum || !nb.Sum) return c;
    c.A = na.Sum;
    c.B = nb.Sum;
    c.Difference = *nb.Sum - *na.Sum;
    // P can be empty although the difference is set, as WelchP needs two years on each side and
    // some variance.
    c.P = WelchP(Picked(a, at), Picked(b, at));
    return c;
}

std::vector<YearlySums> YearlySumsOfYears(std::span<const YearValues> years) {
    std::vector<YearlySums> sums;
    sums.reserve(years.size());
    for (const YearValues& y : years) sums.push_back(YearlySumsOf(y));
    return sums;
}

}  // namespace

std::optional<double> WelchP(std::span<const double> a, std::span<const double> b) {
    if (a.size() < 2 || b.size() < 2) return std::nullopt;
    const Moments ma = MomentsOf(a), mb = MomentsOf(b);
    // The squared standard error of each mean; the two periods need not share a variance or a
    // length.
    const double va = ma.Variance / ma.N, vb = mb.Variance / mb.N;
    const double se2 = va + vb;
    // Two constant series leave nothing to divide by, however far apart their means are.
    if (!(se2 > 0)) return std::nullopt;
    const double t = (mb.Mean - ma.Mean) / std::sqrt(se2);
    // Welch-Satterthwaite degrees of freedom.
    const double df = se2 * se2 / (va * va / (ma.N - 1) + vb * vb / (mb.N - 1));
    // With 10 years each and equal variances, df is 4 / (2 / 9) = 18; it need not be a whole
    // number.
    const boost::math::students_t_distribution<double> student(df);
    // The complement gives the upper tail directly, which keeps small p-values from being lost in
    // 1 - cdf.
    return 2 * boost::math::cdf(boost::math::complement(student, std::abs(t)));
}

YearlySums YearlySumsOf(const YearValues& year) {
    YearlySums sums;
    // NaN marks a missing sum, since 0 would enter the test as a real one; Picked relies on this.
    sums[0] = year.Annual.value_or(std::numeric_limits<double>::quiet_NaN());
    for (int m = 1; m <= 12; ++m)
        sums[static_cast<std::size_t>(m)] =
            year.Month[m].Complete ? year.Month[m].Sum : std::numeric_limits<double>::quiet_NaN();
    return sums;
}

CellChange ChangeOf(std::span<const YearValues> a, const Normals& normalsA, std::span<const YearValues> b,
                    const Normals& normalsB) {
    // The temporary vectors live until the call returns, and the result keeps no span into them.
    return ChangeOf(YearlySumsOfYears(a), normalsA, YearlySumsOfYears(b), normalsB);
}

CellChange ChangeOf(std::span<const YearlySums> a, const Normals& normalsA, std::span<const YearlySums> b,
                    const Normals& normalsB) {
    CellChange change;
    for (int m = 1; m <= 12; ++m)
        change.Month[m] = Change(a, normalsA.Month[m], b, normalsB.Month[m], static_cast<std::size_t>(m));
    change.Annual = Change(a, normalsA.Annual, b, normalsB.Annual, 0);
    return change;
}

}  // namespace cie
