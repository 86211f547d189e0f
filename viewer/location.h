// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid cell a command works at, from the latitude and longitude controls.
#include "engine/dose_source.h"
#include "engine/grid_cell.h"
#include "viewer/spin_controls.h"
#include "viewer/view.h"

namespace cie {

// The latitude and longitude controls brought into their ranges on the year
// files' grid. In the window they are in range by the time a button is
// clicked; this only keeps the grid index sound.
inline GridCell ClampedLocation(const View& view) {
    return {ClampToRange(Spin::Latitude, view.SpinValue(Spin::Latitude)),
            ClampToRange(Spin::Longitude, view.SpinValue(Spin::Longitude))};
}

// What the fields range over on `source`: its years, and on a grid of its
// own its rows and columns, starting at the cell nearest to 50 N 0 E (the
// year files' start cell).
FieldRanges FieldRangesOf(const DoseSource& source);
// The same from the source's years and, on a grid of its own, that grid.
FieldRanges FieldRangesOf(YearSpan years, const CfGrid* otherGrid);

// The cell the latitude and longitude controls choose on `source`, brought
// into their ranges, with its centre.
CellPlace ChosenCell(const DoseSource& source, const View& view);

}  // namespace cie
