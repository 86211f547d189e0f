// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grid_analyses.h"

#include <algorithm>
#include <future>
#include <thread>

namespace cie {

int DefaultFitThreads() { return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)); }

std::vector<PlaceTrends> GridTrends(const GridClimate& climate, int threads) {
    std::vector<PlaceTrends> trends(static_cast<std::size_t>(kCells));
    const std::size_t parts = static_cast<std::size_t>(std::max(threads, 1));
    const auto fit = [&](std::size_t part) {
        TrendScratch scratch;
        for (std::size_t c = part; c < trends.size(); c += parts)
            trends[c] = TrendsOfYears(climate.CellYears(c), scratch, climate.Rules().Serial);
    };
    std::vector<std::future<void>> running;
    for (std::size_t part = 1; part < parts; ++part) running.push_back(std::async(std::launch::async, fit, part));
    fit(0);
    for (std::future<void>& r : running) r.get();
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
