// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_analyses.h"

#include <algorithm>

#include "engine/parts.h"

namespace cie {

// Turns a finished GridClimate into per-cell results, rebuilding each cell's years with CellYears
// and writing them at the cell's own index.
int DefaultFitThreads() { return DefaultThreads(); }

std::vector<PlaceTrends> GridTrends(const GridClimate& climate, int threads) {
    std::vector<PlaceTrends> trends(static_cast<std::size_t>(kCells));
    // At least one part, since a stride of zero would never advance the loop below.
    const int parts = std::max(threads, 1);
    RunInParts(parts, [&](int part) {
        TrendScratch scratch;
        // With 4 parts, part 1 takes cells 1, 5, 9 and so on, so no two threads write the same
        // element.
        for (auto c = static_cast<std::size_t>(part); c < trends.size(); c += static_cast<std::size_t>(parts))
            trends[c] = TrendsOfYears(climate.CellYears(c), scratch, climate.Rules().Serial);
    });
    return trends;
}

std::vector<CellChange> ComparePeriods(const GridClimate& a, const GridClimate& b) {
    std::vector<CellChange> changes(static_cast<std::size_t>(kCells));
    const int yearsA = YearsInSpan(a.Years().First, a.Years().Last);
    const int yearsB = YearsInSpan(b.Years().First, b.Years().Last);
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const std::vector<YearValues> inA = a.CellYears(c), inB = b.CellYears(c);
        changes[c] = ChangeOf(inA, NormalsOf(inA, yearsA, a.Rules()), inB, NormalsOf(inB, yearsB, b.Rules()));
    }
    return changes;
}

}  // namespace cie
