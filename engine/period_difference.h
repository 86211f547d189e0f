// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared at every cell: the change B - A of the average
// monthly sums and of the average annual sum.
#include <optional>
#include <vector>

#include "engine/grid_climatology.h"

namespace cie {

// kJ/m2, the finished sums of each period (GridStatistics' MonthSum and
// TotalSum) and B - A; all three empty where either period counted no valid
// dose at the cell in that month (in the whole period for the year).
struct SumChange {
    std::optional<double> A;
    std::optional<double> B;
    std::optional<double> Difference;
};

struct CellChange {
    MonthArray<SumChange> Month{};
    SumChange Annual;
};

// By GridCellIndex; both inputs hold kCells finished records.
std::vector<CellChange> ComparePeriods(const GridStatistics& a, const GridStatistics& b);

}  // namespace cie
