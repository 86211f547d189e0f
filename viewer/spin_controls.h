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

// The cells the latitude and longitude fields choose among. With Rows 0,
// the year files' grid: the fields hold whole degrees. On a grid of its
// own: its rows and columns counted from 0, south to north and west to
// east (the window shows each as its centre's degrees).
struct CellFields {
    int Rows = 0;
    int Columns = 0;
    int StartRow = 0;
    int StartColumn = 0;
};

// What the fields range over: the source's years (the data set's, or those
// of the source opened: engine/dose_source.h SourceYears) and its cells.
struct FieldRanges {
    constexpr FieldRanges(YearSpan years = kDataYears, CellFields cells = {})  // NOLINT(google-explicit-constructor)
        : Years(years), Cells(cells) {}
    YearSpan Years;
    CellFields Cells;
    constexpr bool OnOtherGrid() const { return Cells.Rows > 0; }
};

constexpr SpinRange RangeOf(Spin spin, const FieldRanges& ranges = {}) {
    const YearSpan years = ranges.Years;
    const CellFields& cells = ranges.Cells;
    switch (spin) {
        case Spin::StartDay: return {1, kDays, 1};
        case Spin::StartMonth: return {1, kMonths, 1};
        case Spin::StartYear: return {years.First, years.Last, years.First};
        case Spin::EndDay: return {1, kDays, kDays};
        case Spin::EndMonth: return {1, kMonths, kMonths};
        case Spin::EndYear: return {years.First, years.Last, years.Last};
        case Spin::Latitude:
            return ranges.OnOtherGrid() ? SpinRange{0, cells.Rows - 1, cells.StartRow}
                                        : SpinRange{kFirstLat, kLastLat, 50};
        case Spin::Longitude:
            return ranges.OnOtherGrid() ? SpinRange{0, cells.Columns - 1, cells.StartColumn}
                                        : SpinRange{kFirstLon, kLastLon, 0};
    }
    return {0, 0, 0};
}

constexpr bool InRange(Spin spin, int value, const FieldRanges& ranges = {}) {
    const SpinRange range = RangeOf(spin, ranges);
    return value >= range.Minimum && value <= range.Maximum;
}

// The value brought to the nearer bound, as the control does on losing focus.
constexpr int ClampToRange(Spin spin, int value, const FieldRanges& ranges = {}) {
    const SpinRange range = RangeOf(spin, ranges);
    return value < range.Minimum ? range.Minimum : value > range.Maximum ? range.Maximum : value;
}

}  // namespace cie
