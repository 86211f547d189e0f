// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the block-scan kernels make of one 64-byte chunk once they have its
// byte masks: the same rules for every path (engine/block_scan.h).
#include <bit>
#include <cstddef>
#include <cstdint>

namespace cie::kernels {

inline constexpr char kCtrlZ = 26;

// Bit i for byte i of the chunk: a separator (a byte outside 0x21..0x7F),
// an LF, an 'e' or 'E', a Ctrl-Z.
struct ChunkMasks {
    std::uint64_t Separator, LineEnd, Exponent, CtrlZ;
};

// The bits of the chunk at `at` that stand for bytes below n.
inline std::uint64_t LiveMask(std::size_t n, std::size_t at) {
    return n - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (n - at)) - 1;
}

// Stores the chunk's line ends and suspect mark; false when it holds the
// Ctrl-Z that ends the block, whose offset then goes to `stop`.
inline bool Mark(const ChunkMasks& m, std::uint64_t live, std::size_t chunk, std::uint64_t* lineEnds,
                 std::uint8_t* suspect, std::size_t& stop) {
    std::uint64_t keep = live;
    if (m.CtrlZ & live) {
        const int z = std::countr_zero(m.CtrlZ & live);
        keep = z == 0 ? 0 : live & (~std::uint64_t{0} >> (64 - z));
        stop = chunk * 64 + static_cast<std::size_t>(z);
    }
    lineEnds[chunk] = m.LineEnd & keep;
    // Bytes past the end count as separators, so a short last chunk is not a number.
    const std::uint64_t separator = m.Separator | ~keep;
    // Some 16-bit quarter without a separator: the borrow of a zero quarter's subtraction.
    const bool longWord = ((separator - 0x0001000100010001) & ~separator & 0x8000800080008000) != 0;
    suspect[chunk] = longWord || (m.Exponent & keep) != 0 ? 1 : 0;
    return keep == live;
}

}  // namespace cie::kernels
