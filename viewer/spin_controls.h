// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spin controls' ranges and start values, shared by the window, the
// command line and the commands' guards.
#include "engine/year_grid.h"
#include "engine/year_span.h"
#include "viewer/view.h"

namespace cie {

struct SpinRange {
    int Minimum, Maximum, Start;
};

// The year fields run over `years`: the data set's, or those of the source
// opened (engine/dose_source.h SourceYears).
constexpr SpinRange RangeOf(Spin spin, YearSpan years = kDataYears) {
    switch (spin) {
        case Spin::StartDay: return {1, kDays, 1};
        case Spin::StartMonth: return {1, kMonths, 1};
        case Spin::StartYear: return {years.First, years.Last, years.First};
        case Spin::EndDay: return {1, kDays, kDays};
        case Spin::EndMonth: return {1, kMonths, kMonths};
        case Spin::EndYear: return {years.First, years.Last, years.Last};
        case Spin::Latitude: return {kFirstLat, kLastLat, 50};
        case Spin::Longitude: return {kFirstLon, kLastLon, 0};
    }
    return {0, 0, 0};
}

constexpr bool InRange(Spin spin, int value) {
    return value >= RangeOf(spin).Minimum && value <= RangeOf(spin).Maximum;
}

// The value brought to the nearer bound, as the control does on losing focus.
constexpr int ClampToRange(Spin spin, int value) {
    return value < RangeOf(spin).Minimum   ? RangeOf(spin).Minimum
           : value > RangeOf(spin).Maximum ? RangeOf(spin).Maximum
                                           : value;
}

}  // namespace cie
