// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 64 readable bytes at `at` for loops that load whole chunks: the text
// itself, or at its end a copy padded with zero bytes (a 0 byte is a blank,
// point, digit, line end or Ctrl-Z to no one).
#include <cstddef>
#include <cstring>

namespace cie::kernels {

inline const char* PaddedChunk(const char* text, std::size_t n, std::size_t at, char (&tail)[64]) {
    if (n - at >= 64) return text + at;
    std::memset(tail, 0, sizeof tail);
    std::memcpy(tail, text + at, n - at);
    return tail;
}

}  // namespace cie::kernels
