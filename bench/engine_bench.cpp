// SPDX-License-Identifier: GPL-3.0-or-later
// Engine speed on a data folder of full year files (the generator's output):
//   build/engine_bench --data DIR [benchmark flags]
// CIE_CPU_PATH=scalar|avx2|avx512 measures a narrower path than the CPU's widest.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cpu_path.h"
#include "engine/line_parser.h"
#include "engine/line_reader.h"
#include "engine/statistics.h"
#include "engine/year_file.h"
#include "engine/year_grid.h"
#include "engine/year_reader.h"
#include "text/platform_error.h"

namespace {

using namespace cie;

constexpr int kFirstYear = 1958, kLastYear = 2002;

std::int64_t FileBytes(const YearReader& reader, int year) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(YearFilePath(reader.DataDir, year), ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

void NoProgress(int) {}

void BM_ReadYearFile(benchmark::State& state, YearReader& reader) {
    const int year = 1960;  // a leap year: 18,300 lines
    const Progress progress = NoProgress;
    for (auto _ : state) {
        ReadYearFile(reader, year, progress);
        benchmark::DoNotOptimize(reader.Grid()[6][14][25][14]);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(reader, year));
}

std::string YearText(const YearReader& reader, int year) {
    std::ifstream in(YearFilePath(reader.DataDir, year), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reader's line loop and parser over the file's bytes in memory: the
// read without the kernel's copy.
void BM_ParseYearInMemory(benchmark::State& state, YearReader& reader) {
    const std::string text = YearText(reader, 1960);
    const CpuPath path = reader.CpuPathOfReads();
    std::string scratch;
    for (auto _ : state) {
        ClearYearGrid(reader.Grid());
        TextSource source{text};
        ForEachLine(source, reader.Buffer(), "1960", path, [&](std::string_view line, const SuspectChunks&) {
            ParseLine(line, reader.Cursor, reader.Grid(), scratch, path);
        });
        benchmark::DoNotOptimize(reader.Grid()[6][14][25][14]);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The reference the parse is measured against: the same bytes in memory,
// every field taken with std::from_chars, no line rules.
void BM_FromCharsReference(benchmark::State& state, YearReader& reader) {
    const std::string text = YearText(reader, 1960);
    for (auto _ : state) {
        ClearYearGrid(reader.Grid());
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!nl) nl = end;
            int fields[3] = {0, 0, 0};
            double lat = 0;
            for (int& f : fields) {
                while (p < nl && *p == ' ') ++p;
                p = std::from_chars(p, nl, f).ptr;
            }
            while (p < nl && *p == ' ') ++p;
            p = std::from_chars(p, nl, lat).ptr;
            const int month = fields[1], day = fields[2], row = static_cast<int>(lat);
            for (int k = 0; k < kLons; ++k) {
                while (p < nl && *p == ' ') ++p;
                double dose = 0;
                p = std::from_chars(p, nl, dose).ptr;
                if (IsGridMonth(month) && IsGridDay(day) && IsGridLatitude(row))
                    GridDose(reader.Grid(), month, day, {row, kFirstLon + k}) = static_cast<float>(dose);
            }
            p = nl + 1;
        }
        benchmark::DoNotOptimize(reader.Grid()[6][14][25][14]);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// What Read years does for 1958-2002 at one cell.
void BM_ReadYearsAtOneCell(benchmark::State& state, YearReader& reader) {
    const Progress progress = NoProgress;
    std::int64_t bytes = 0;
    for (int y = kFirstYear; y <= kLastYear; ++y) bytes += FileBytes(reader, y);
    for (auto _ : state) {
        StatisticsRecord s;
        ResetRun(s);
        s.YearCount = kLastYear - kFirstYear + 1;
        for (int y = kFirstYear; y <= kLastYear; ++y) {
            ReadYearFileAtLatitude(reader, y, 50, progress);
            AccumulateLocation(s, reader.Grid(), 50, 0);
        }
        FinishStatistics(s);
        benchmark::DoNotOptimize(s.TotalSum);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The same span with every year read in full, for comparison.
void BM_ReadYearsFullGrid(benchmark::State& state, YearReader& reader) {
    const Progress progress = NoProgress;
    std::int64_t bytes = 0;
    for (int y = kFirstYear; y <= kLastYear; ++y) bytes += FileBytes(reader, y);
    for (auto _ : state) {
        for (int y = kFirstYear; y <= kLastYear; ++y) ReadYearFile(reader, y, progress);
        benchmark::DoNotOptimize(reader.Grid()[0][0][0][0]);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_AccumulateLocation(benchmark::State& state, YearReader& reader) {
    ReadYearFile(reader, 1960, NoProgress);
    for (auto _ : state) {
        StatisticsRecord s;
        ResetRun(s);
        AccumulateLocation(s, reader.Grid(), 50, 0);
        benchmark::DoNotOptimize(s.TotalSum);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    YearReader reader("data");
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            reader.DataDir = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    if (!std::filesystem::exists(YearFilePath(reader.DataDir, 1960))) {
        std::cerr << "engine_bench: no year files in " << reader.DataDir << " (make them with: build/cie-gen-data "
                  << reader.DataDir << ")\n";
        return 2;
    }
    benchmark::RegisterBenchmark("BM_ReadYearFile", BM_ReadYearFile, std::ref(reader))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ParseYearInMemory", BM_ParseYearInMemory, std::ref(reader))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FromCharsReference", BM_FromCharsReference, std::ref(reader))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadYearsAtOneCell", BM_ReadYearsAtOneCell, std::ref(reader))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadYearsFullGrid", BM_ReadYearsFullGrid, std::ref(reader))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AccumulateLocation", BM_AccumulateLocation, std::ref(reader));
    try {
        reader.Path = reader.CpuPathOfReads();
    } catch (const PlatformError& e) {
        std::cerr << "engine_bench: " << e.what() << "\n";
        return 2;
    }
    benchmark::AddCustomContext("cpu_path", CpuPathName(*reader.Path));
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
