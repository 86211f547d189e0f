// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-grid climatology and NetCDF export on the full 1958-2002 set:
//   build/climate_bench [--data DIR] [benchmark flags]
// Without --data, the year files are made once with cie-gen-data in the
// temp folder and reused by later runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/grid_climatology.h"
#include "engine/year_file.h"
#include "engine/year_reader.h"
#include "io/output_target.h"
#include "viewer/analysis_files.h"

namespace {

using namespace cie;
namespace fs = std::filesystem;

constexpr int kFirstYear = 1958, kLastYear = 2002;

bool HasAllYears(const std::string& dir) {
    for (int y = kFirstYear; y <= kLastYear; ++y)
        if (!fs::exists(YearFilePath(dir, y))) return false;
    return true;
}

// What grid-stats does for the whole set: 45 file reads and the statistics.
void BM_GridStatistics(benchmark::State& state, YearReader& reader) {
    for (auto _ : state) {
        const GridStatistics stats = ComputeGridStatistics(reader, {kFirstYear, kLastYear});
        benchmark::DoNotOptimize(stats.Cells.data());
    }
}

// The accumulation of one year alone, without the file read.
void BM_AccumulateGrid(benchmark::State& state, YearReader& reader) {
    ReadYearFile(reader, 1960, [](int) {});
    std::vector<StatisticsRecord> cells(static_cast<std::size_t>(kCells));
    for (auto _ : state) {
        AccumulateGrid(reader.Grid(), cells);
        benchmark::DoNotOptimize(cells.data());
    }
}

// The whole grid-stats command, reading (ahead) to file: range(0) 0 for CSV, 1 for NetCDF.
void BM_GridStatsToFile(benchmark::State& state, YearReader& reader) {
    const bool csv = state.range(0) == 0;
    const std::string out =
        (fs::temp_directory_path() / (csv ? "cie_climate_bench.csv" : "cie_climate_bench.nc")).string();
    for (auto _ : state) {
        OutputTarget target(out, csv ? OutputFormat::Csv : OutputFormat::Netcdf);
        SaveGridStatistics(target, ReadGridStatistics({reader.DataDir}, {kFirstYear, kLastYear}), ";", {});
        target.Commit();
    }
    state.SetLabel(state.range(0) == 0 ? "csv" : "nc");
    fs::remove(out);
}

// The daily NetCDF file of the whole set: 16,436 day slabs.
void BM_ToNetcdf(benchmark::State& state, YearReader& reader) {
    const std::string out = (fs::temp_directory_path() / "cie_climate_bench.nc").string();
    for (auto _ : state) {
        OutputTarget target(out, OutputFormat::Netcdf);
        benchmark::DoNotOptimize(SaveDailyDoses(target, {reader.DataDir}, {kFirstYear, kLastYear}, {}));
        target.Commit();
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
    fs::remove(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    std::string dataDir;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            dataDir = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    if (dataDir.empty()) {
        dataDir = (fs::temp_directory_path() / "cie_climate_bench_data").string();
        if (!HasAllYears(dataDir)) {
            const std::string command = std::string("'") + CIE_GEN_DATA + "' '" + dataDir + "' --years 1958-2002 >&2";
            std::cerr << "climate_bench: making the year files: " << command << "\n";
            if (std::system(command.c_str()) != 0) return 2;
        }
    }
    if (!HasAllYears(dataDir)) {
        std::cerr << "climate_bench: " << dataDir << " lacks year files of 1958-2002\n";
        return 2;
    }
    YearReader reader(dataDir);
    benchmark::RegisterBenchmark("BM_GridStatistics", BM_GridStatistics, std::ref(reader))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(5);
    benchmark::RegisterBenchmark("BM_AccumulateGrid", BM_AccumulateGrid, std::ref(reader))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GridStatsToFile", BM_GridStatsToFile, std::ref(reader))
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3);
    benchmark::RegisterBenchmark("BM_ToNetcdf", BM_ToNetcdf, std::ref(reader))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
