// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Validation of a dose row by bit-mask arithmetic, shared by the vector
// kernels: bit i of each mask stands for byte i of the row.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/year_grid.h"

namespace cie::kernels {

inline constexpr std::size_t kMinRowBytes = kLons * 5 + (kLons - 1) * 2;  // 425: all "D.DDD"
inline constexpr std::size_t kMaxRowBytes = kLons * 6 + (kLons - 1) * 2;  // 486: all "D.DDDD"
inline constexpr int kRowWords = 8;                                       // 512 bits
static_assert(kMaxRowBytes <= 64 * kRowWords);

struct ByteClasses {
    std::uint64_t Blank[kRowWords];
    std::uint64_t Point[kRowWords];
    std::uint64_t Digit[kRowWords];
};

// Bit j of the result is bit j - k of the multi-word mask x (0 < k < 64).
inline std::uint64_t Up(const std::uint64_t* x, int i, int k) {
    return (x[i] << k) | (i > 0 ? x[i - 1] >> (64 - k) : 0);
}

// Checks that the n bytes classified in `c` are 61 fields "D.DDD" or
// "D.DDDD" exactly two blanks apart, nothing before the first or after the
// last, and marks each field's first byte in `start`.
inline bool IsRegularRow(const ByteClasses& c, std::size_t n, std::uint64_t (&start)[kRowWords]) {
    // The bits of word i that stand for bytes of the row.
    const auto liveBits = [n](int i) {
        const std::size_t at = static_cast<std::size_t>(i) * 64;
        return at >= n ? 0 : n - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (n - at)) - 1;
    };
    std::uint64_t nonBlank[kRowWords + 1];
    for (int i = 0; i < kRowWords; ++i) {
        // Any byte but blank, point or digit (a sign, an exponent, a CR, a Ctrl-Z).
        if ((c.Blank[i] | c.Point[i] | c.Digit[i]) != liveBits(i)) return false;
        nonBlank[i] = c.Point[i] | c.Digit[i];
    }
    nonBlank[kRowWords] = 0;
    std::uint64_t end[kRowWords];
    int fields = 0;
    for (int i = 0; i < kRowWords; ++i) {
        start[i] = nonBlank[i] & ~Up(nonBlank, i, 1);
        end[i] = nonBlank[i] & ~((nonBlank[i] >> 1) | (nonBlank[i + 1] << 63));
        const std::uint64_t mustBeDigits = Up(start, i, 2) | Up(start, i, 3) | Up(start, i, 4);
        if (c.Point[i] != Up(start, i, 1)) return false;      // one point, right after the first digit
        if ((mustBeDigits & ~c.Digit[i]) != 0) return false;  // at least three decimals
        if ((end[i] & ~(Up(start, i, 4) | Up(start, i, 5))) != 0) return false;  // at most four
        // Every field but the first begins three bytes after the previous one ends.
        if ((Up(end, i, 3) & liveBits(i)) != (start[i] & ~std::uint64_t{i == 0 ? 1u : 0u})) return false;
        fields += std::popcount(start[i]);
    }
    return (start[0] & 1) != 0 && fields == kLons;
}

}  // namespace cie::kernels
