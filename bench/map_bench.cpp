// SPDX-License-Identifier: GPL-3.0-or-later
// How long the map page takes from a change of day to a finished picture at
// the size of a tab page: ShowDay, then one full paint. Target: < 50 ms.
// And a step of a pan in the map window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/map_page.h"

namespace {

struct GridBox {
    cie::YearGridArray Doses{};
};

// Smooth doses with polar night in winter, so both kinds of cell are drawn.
std::unique_ptr<GridBox> MakeYear() {
    auto grid = std::make_unique<GridBox>();
    for (int m = 0; m < cie::kMonths; ++m)
        for (int d = 0; d < cie::kDays; ++d)
            for (int o = 0; o < cie::kLons; ++o)
                for (int a = 0; a < cie::kLats; ++a) {
                    const double season = std::cos((m * 30.5 + d - 172.0) * 2 * 3.14159265 / 365.0);
                    const double dose = 4.0 + 3.5 * season - 0.09 * (a + 31 - 45) + 0.3 * std::sin(o / 6.0 + d);
                    grid->Doses[m][d][o][a] = dose > 0 ? static_cast<float>(dose) : 0.0f;
                }
    return grid;
}

void BM_MapNextDay(benchmark::State& state) {
    const auto grid = MakeYear();
    cie::MapPage page;
    page.resize(657, 465);
    QImage target(page.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const int month = step / 31 % 12 + 1;
        const int day = step % 31 + 1;
        ++step;
        page.ShowDay(grid->Doses, 1958, month, day, 50, 0);
        page.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("ShowDay + paint at 657x465");
}
BENCHMARK(BM_MapNextDay)->Unit(benchmark::kMillisecond);

// A repaint without a change of day only copies the cached cells.
void BM_MapRepaint(benchmark::State& state) {
    const auto grid = MakeYear();
    cie::MapPage page;
    page.resize(657, 465);
    page.ShowDay(grid->Doses, 1958, 6, 21, 50, 0);
    QImage target(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MapRepaint)->Unit(benchmark::kMillisecond);

// The map window's map while it pans: every step a new view, drawn in full
// (cells and lines through the projection, nothing cached). A pan follows
// the pointer smoothly below about 16 ms a step.
void BM_MapWindowPanStep(benchmark::State& state) {
    const auto grid = MakeYear();
    cie::MapPage map;
    map.SetZoomable();
    map.resize(820, 760);
    map.ShowDay(grid->Doses, 1958, 6, 21, 50, 0);
    QImage target(map.size(), QImage::Format_ARGB32_Premultiplied);
    const double zoom = static_cast<double>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        map.SetView({{-10.0 + step % 40, 45.0 + step % 20}, zoom});
        ++step;
        map.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("a new view + paint at 820x760, zoom " + std::to_string(state.range(0)));
}
BENCHMARK(BM_MapWindowPanStep)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
