// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How both dose-row kernels turn a field into its mantissa, eight bytes at a
// time. Each 64-bit lane (a slot) holds one field from its first byte on:
//   byte 0: d0   1: '.'   2: d1   3: d2   4: d3   5: d4, or what follows a "D.DDD"   6, 7: what follows.
// Less '0', with every byte that is no digit set to 0 and bytes 6 and 7
// cleared (kFieldBytes):
//  - unsigned bytes times signed byte weights, adjacent pairs summed into
//    16 bits (vpmaddubsw), by kDigitWeights give the four words
//      10 d0 + 0 '.'     10 d1 + d2     d3 + 0 d4     0
//  - words times word weights, adjacent pairs summed into 32 bits
//    (vpmaddwd), by kPairWeights give the two halves
//      100 (10 d0) + 10 (10 d1 + d2) = 1000 d0 + 100 d1 + 10 d2     d3
//    whose sum is the mantissa of "D.DDD", d0 d1 d2 d3;
//  - when byte 5 is a digit (kFifthDecimal), the mantissa is that times 10
//    plus d4 (the slot shifted down by 5 bytes), the mantissa of "D.DDDD".
// The dose is the float quotient of the mantissa by 10^3 or 10^4: for an
// integer below 10^5 that is the float nearest to the exact value, which is
// what the double-then-float route of the exact rules gives for every such
// text (checked over all of them by the tests). No product or sum exceeds
// 16 bits before the 32-bit step (at most 10 * 9 + 9).
#include <cstdint>

namespace cie::kernels {

inline constexpr std::uint64_t kFieldBytes = 0x0000FFFFFFFFFFFF;    // bytes 0..5 of a slot
inline constexpr std::uint64_t kFifthDecimal = 0x0000FF0000000000;  // byte 5
inline constexpr int kFifthDecimalShift = 40;                       // bits below byte 5
inline constexpr std::uint64_t kDigitWeights = 0x00000001010A000A;  // bytes 0..7: 10, 0, 10, 1, 1, 0, 0, 0
inline constexpr std::uint64_t kPairWeights = 0x00000001000A0064;   // words 0..3: 100, 10, 1, 0
// The same bytes as bits of a mask of eight slots, bit i for byte i.
inline constexpr std::uint64_t kFieldByteBits = 0x3F3F3F3F3F3F3F3F;
inline constexpr std::uint64_t kFifthDecimalBits = 0x2020202020202020;

}  // namespace cie::kernels
