// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/period_difference.h"

namespace cie {

namespace {

SumChange Change(bool countedA, double sumA, bool countedB, double sumB) {
    if (!countedA || !countedB) return {};
    return {sumA, sumB, sumB - sumA};
}

}  // namespace

std::vector<CellChange> ComparePeriods(const GridStatistics& a, const GridStatistics& b) {
    std::vector<CellChange> changes(a.Cells.size());
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const StatisticsRecord& sa = a.Cells[c];
        const StatisticsRecord& sb = b.Cells[c];
        for (int m = 1; m <= 12; ++m)
            changes[c].Month[m] = Change(sa.MonthCount[m] > 0, sa.MonthSum[m], sb.MonthCount[m] > 0, sb.MonthSum[m]);
        changes[c].Annual = Change(sa.TotalCount > 0, sa.TotalSum, sb.TotalCount > 0, sb.TotalSum);
    }
    return changes;
}

}  // namespace cie
