// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid cell a command works at, from the latitude and longitude controls.
#include "engine/grid_cell.h"
#include "viewer/spin_controls.h"
#include "viewer/view.h"

namespace cie {

// The latitude and longitude controls brought into their ranges. In the
// window they are in range by the time a button is clicked; this only keeps
// the grid index sound.
inline GridCell ClampedLocation(const View& view) {
    return {ClampToRange(Spin::Latitude, view.SpinValue(Spin::Latitude)),
            ClampToRange(Spin::Longitude, view.SpinValue(Spin::Longitude))};
}

}  // namespace cie
