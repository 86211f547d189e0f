// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AVX-512 kernels of engine/kernels/ built a second time against SIMDe
// (simde_avx512.h): the same source, portable code, a namespace of its own.
#include "engine/kernels/kernels.h"

namespace cie::kernels::emulated_avx512 {
bool ParseDoseRow(const char* p, std::size_t n, float* out);
std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);
void AddDay(const float* slab, std::int32_t dayOne, const MonthColumns& columns);
}  // namespace cie::kernels::emulated_avx512
