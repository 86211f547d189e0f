// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pass over a block of a year file that finds what the line loop needs:
// every line end, the first Ctrl-Z, and the 64-byte chunks that could hide a
// number beyond a float.
#include <cstddef>
#include <cstdint>

#include "engine/cpu_path.h"

namespace cie {

inline constexpr std::size_t kScanChunk = 64;

// Marks, for bytes [0, n) of `block` (64-byte aligned):
//  - bit i of `lineEnds` when byte i is an LF;
//  - byte c of `suspect` to 1 when chunk c (bytes 64c .. 64c + 63) holds an 'e' or
//    'E', or 16 bytes at an offset divisible by 16 without a blank (a word of
//    39 characters, the shortest that can exceed a float without an
//    exponent, always covers such 16 bytes).
// Returns the offset of the first Ctrl-Z (byte 26), or n when there is none;
// line-end bits are 0 from there on up to the end of its word, and the
// words behind it are left as they were.
// (and to 0 otherwise). `lineEnds` and `suspect` hold (n + 63) / 64 entries.
std::size_t ScanBlock(CpuPath path, const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);

// The first marked bit in [from, to) of `bits`, or `to`.
std::size_t NextMarked(const std::uint64_t* bits, std::size_t from, std::size_t to);

// Whether any bit in [from, to) of `bits` is marked.
bool AnyMarked(const std::uint64_t* bits, std::size_t from, std::size_t to);
// Whether any of the chunk marks [from, to) is set.
bool AnyMarked(const std::uint8_t* marks, std::size_t from, std::size_t to);

}  // namespace cie
