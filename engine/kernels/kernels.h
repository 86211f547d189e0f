// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every kernel, by CPU path, each in a file of its own here and compiled for
// its path's instruction sets (engine/cpu_targets.h). Each operation chooses
// its kernel by one switch on CpuPath beside its public function: the dose
// row (engine/dose_row.cpp), the block scan (engine/block_scan.cpp) and a
// day of the grid statistics (engine/grid_climatology.cpp). The dose row
// has no scalar kernel: the scalar path takes every row the exact way.
#include <cstddef>
#include <cstdint>

namespace cie::kernels {

// The 61 doses of a row [p, p + n), n within kMinRowBytes..kMaxRowBytes
// (engine/kernels/dose_row_shape.h), no blank at its end: as ParseDoseRow.
using DoseRowKernel = bool (*)(const char* p, std::size_t n, float* out);

// As ScanBlock (engine/block_scan.h).
using ScanKernel = std::size_t (*)(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);

// One month's running figures of every cell of the grid, one array per
// figure, kCells entries each, by cell (GridCellIndex). Distinct arrays.
struct MonthColumns {
    std::int32_t* TotalCount;
    std::int32_t* MonthCount;
    std::int32_t* MonthYears;
    double* TotalSum;
    double* MonthSum;
    float* TotalMax;
    float* TotalMin;
    float* MonthMax;
    float* MonthMin;
};

// Adds one day's doses of every cell, `slab` (kCells floats, by cell), to
// the columns as AddValidDose adds a valid dose (> 0) to a cell's record;
// `dayOne` is 1 on day 1 of the month, else 0.
using GridDayKernel = void (*)(const float* slab, std::int32_t dayOne, const MonthColumns& columns);

namespace scalar {
std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);
void AddDay(const float* slab, std::int32_t dayOne, const MonthColumns& columns);
}  // namespace scalar

namespace avx2 {
bool ParseDoseRow(const char* p, std::size_t n, float* out);
std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);
void AddDay(const float* slab, std::int32_t dayOne, const MonthColumns& columns);
}  // namespace avx2

namespace avx512 {
bool ParseDoseRow(const char* p, std::size_t n, float* out);
std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);
void AddDay(const float* slab, std::int32_t dayOne, const MonthColumns& columns);
}  // namespace avx512

}  // namespace cie::kernels
