// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/period_difference.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace cie {

namespace {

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
    if (x.size() > 1) m.Variance /= m.N - 1;
    return m;
}

template <typename Pick>
std::vector<double> Picked(std::span<const YearValues> years, Pick pick) {
    std::vector<double> values;
    for (const YearValues& y : years)
        if (const std::optional<double> v = pick(y)) values.push_back(*v);
    return values;
}

template <typename Pick>
SumChange Change(std::span<const YearValues> a, const Normal& na, std::span<const YearValues> b, const Normal& nb,
                 Pick pick) {
    SumChange c;
    c.YearsA = na.Years;
    c.YearsB = nb.Years;
    if (!na.Sum || !nb.Sum) return c;
    c.A = na.Sum;
    c.B = nb.Sum;
    c.Difference = *nb.Sum - *na.Sum;
    c.P = WelchP(Picked(a, pick), Picked(b, pick));
    return c;
}

}  // namespace

std::optional<double> WelchP(std::span<const double> a, std::span<const double> b) {
    if (a.size() < 2 || b.size() < 2) return std::nullopt;
    const Moments ma = MomentsOf(a), mb = MomentsOf(b);
    const double va = ma.Variance / ma.N, vb = mb.Variance / mb.N;
    const double se2 = va + vb;
    if (!(se2 > 0)) return std::nullopt;
    const double t = (mb.Mean - ma.Mean) / std::sqrt(se2);
    // Welch-Satterthwaite degrees of freedom.
    const double df = se2 * se2 / (va * va / (ma.N - 1) + vb * vb / (mb.N - 1));
    const boost::math::students_t_distribution<double> student(df);
    return 2 * boost::math::cdf(boost::math::complement(student, std::abs(t)));
}

CellChange ChangeOf(std::span<const YearValues> a, const Normals& normalsA, std::span<const YearValues> b,
                    const Normals& normalsB) {
    CellChange change;
    for (int m = 1; m <= 12; ++m)
        change.Month[m] = Change(a, normalsA.Month[m], b, normalsB.Month[m], [m](const YearValues& y) {
            return y.Month[m].Complete ? std::optional<double>(y.Month[m].Sum) : std::nullopt;
        });
    change.Annual = Change(a, normalsA.Annual, b, normalsB.Annual, [](const YearValues& y) { return y.Annual; });
    return change;
}

}  // namespace cie
