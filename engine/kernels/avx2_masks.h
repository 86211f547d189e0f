// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bit mask of a 64-byte chunk from the byte compares of its two 32-byte
// halves, for the AVX2 kernels.
#include <immintrin.h>

#include <cstdint>

#include "engine/cpu_targets.h"

namespace cie::kernels {

// Bit i for byte i of `low` (0..31) and of `high` (32..63).
CIE_AVX2_TARGET inline std::uint64_t Mask64(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

}  // namespace cie::kernels
