// SPDX-License-Identifier: GPL-3.0-or-later
// How long the map's lines within a box take to read from the compiled-in
// tiles: the Map page's European box, a box across the antimeridian and the
// whole globe (coastlines and borders both).
#include <benchmark/benchmark.h>

#include <cstddef>

#include "coast/lines_within.h"

namespace {

constexpr cie::LonLatBox kBoxes[] = {
    {-26.5, 36.5, 29.5, 81.5},  // the Map page's grid and a degree beyond
    {165, 195, -50, -10},       // New Zealand and Fiji, across 180
    {-180, 180, -90, 90},       // a global grid
};
const char* const kNames[] = {"Europe", "across 180", "globe"};

void BM_LinesWithin(benchmark::State& state) {
    const cie::LonLatBox& box = kBoxes[state.range(0)];
    std::size_t points = 0;
    for (auto _ : state) {
        const auto coast = cie::CoastlinesWithin(box);
        const auto borders = cie::BordersWithin(box);
        points = 0;
        for (const auto* set : {&coast, &borders})
            for (const cie::LinePiece& piece : *set) points += piece.Points.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_LinesWithin)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
