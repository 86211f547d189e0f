// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pass over a block of a year file that finds what the line loop needs:
// every line end, the first Ctrl-Z, and the 64-byte chunks that could hide a
// number beyond a float.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/cpu_path.h"
#include "engine/kernels/kernels.h"

namespace cie {

inline constexpr std::size_t kScanChunk = 64;

// Marks, for bytes [0, n) of `block` (64-byte aligned):
//  - bit i of `lineEnds` when byte i is an LF;
//  - byte c of `suspect` to 1 when chunk c (bytes 64c .. 64c + 63) holds an 'e'
//    or 'E', or 16 bytes at an offset divisible by 16 all in 0x21..0x7F, and
//    to 0 otherwise. A number beyond a float without an exponent has 39
//    digits at least, with no byte outside that range between them (its
//    digits, point and sign), so it always covers such 16 bytes.
// Returns the offset of the first Ctrl-Z (byte 26), or n when there is none;
// line-end bits are 0 from there on up to the end of its word, and the
// words behind it are left as they were. `lineEnds` and `suspect` hold
// (n + 63) / 64 entries.
std::size_t ScanBlock(CpuPath path, const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect);
// The kernel ScanBlock runs for `path` (engine/kernels/).
kernels::ScanKernel ScanKernelOf(CpuPath path);

// The first marked bit in [from, to) of `bits`, or `to`. Inline: the line
// loop asks it once a line, over the six to eight words of a line.
inline std::size_t NextMarked(const std::uint64_t* bits, std::size_t from, std::size_t to) {
    if (from >= to) return to;
    const std::uint64_t* word = bits + from / 64;
    const std::uint64_t* const last = bits + (to - 1) / 64;
    std::uint64_t w = *word & (~std::uint64_t{0} << (from % 64));
    while (w == 0) {
        if (word == last) return to;
        w = *++word;
    }
    const std::size_t found =
        static_cast<std::size_t>(word - bits) * 64 + static_cast<std::size_t>(std::countr_zero(w));
    return found < to ? found : to;
}

// Whether any bit in [from, to) of `bits` is marked.
inline bool AnyMarked(const std::uint64_t* bits, std::size_t from, std::size_t to) {
    return NextMarked(bits, from, to) < to;
}

// Whether any of the chunk marks [from, to) is set: eight at a time.
inline bool AnyMarked(const std::uint8_t* marks, std::size_t from, std::size_t to) {
    for (; from + 8 <= to; from += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, marks + from, 8);
        if (eight) return true;
    }
    for (; from < to; ++from)
        if (marks[from]) return true;
    return false;
}

}  // namespace cie
