// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bit mask of a 64-byte chunk from the byte compares of its two 32-byte
// halves, for the AVX2 kernels (their functions carry the avx2 target).
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

namespace cie {

// Bit i for byte i of `low` (0..31) and of `high` (32..63).
__attribute__((target("avx2"))) inline std::uint64_t Mask64(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

}  // namespace cie
#endif
