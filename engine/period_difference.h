// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared at every cell: the change B - A of the normals of
// the monthly sums and of the annual sum, with Welch's t-test of the two
// periods' yearly sums.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/climate_month.h"
#include "engine/normals.h"

namespace cie {

// kJ/m2: the normal sum of each period and B - A; all three empty where
// either normal is missing (too few complete years). P: the two-sided
// p-value of Welch's t-test that the periods' yearly sums share one mean,
// empty with fewer than two complete years or no spread in both periods.
struct SumChange {
    std::optional<double> A;
    std::optional<double> B;
    std::optional<double> Difference;
    int YearsA = 0, YearsB = 0;
    std::optional<double> P;
};

struct CellChange {
    MonthArray<SumChange> Month{};
    SumChange Annual;
};

// A place's change from its years in each period and their normals.
CellChange ChangeOf(std::span<const YearValues> a, const Normals& normalsA, std::span<const YearValues> b,
                    const Normals& normalsB);

// What the t-test needs of a year: [0] its annual sum, [m] month m's sum,
// NaN where it has none (the month or year is not complete).
using YearlySums = std::array<double, 13>;
YearlySums YearlySumsOf(const YearValues& year);
// The same change from the periods' yearly sums alone, in year order: a
// reader that keeps no YearValues gets the same figures to the bit.
CellChange ChangeOf(std::span<const YearlySums> a, const Normals& normalsA, std::span<const YearlySums> b,
                    const Normals& normalsB);

// Welch's two-sided p-value for the means of `a` and `b`.
std::optional<double> WelchP(std::span<const double> a, std::span<const double> b);

}  // namespace cie
