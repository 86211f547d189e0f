// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region.h"

namespace cie {

// Equal bounds pass, so a single cell is a region. A default Region fails, as latitude 0 is off
// the grid.
bool IsGridRegion(const Region& r) {
    return IsGridLatitude(r.South) && IsGridLatitude(r.North) && IsGridLongitude(r.West) && IsGridLongitude(r.East) &&
           r.South <= r.North && r.West <= r.East;
}

}  // namespace cie
