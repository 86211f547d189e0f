// SPDX-License-Identifier: GPL-3.0-or-later
// How long the map page takes from a change of day to a finished picture at
// the size of a tab page: ShowDay, then one full paint. Target: < 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>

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
