// SPDX-License-Identifier: GPL-3.0-or-later
// The dose row in 32-byte registers: byte classes by compares and movemask,
// then four fields per register from 8-byte loads (no gathers), mantissas by
// the multiply-adds of engine/kernels/dose_row_digits.h and one division by
// 10^3 or 10^4.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/cpu_targets.h"
#include "engine/kernels/avx2_masks.h"
#include "engine/kernels/dose_row_digits.h"
#include "engine/kernels/dose_row_shape.h"
#include "engine/kernels/kernels.h"
#include "engine/kernels/padded_chunk.h"

namespace cie::kernels::avx2 {

namespace {

// The 8 bytes at p + at in the low half, zeros for those at or past n.
CIE_AVX2_TARGET inline __m128i Load8(const char* p, std::size_t n, std::size_t at) {
    // A field starting in the row's last seven bytes would make a full load read past the end, so
    // its bytes are copied into a zeroed buffer. The zeros do not pass for digits later, since 0 -
    // '0' wraps to 208. `at` must not exceed n, or the unsigned difference wraps.
    if (n - at >= 8) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + at));
    char rest[8] = {};
    std::memcpy(rest, p + at, n - at);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rest));
}

CIE_AVX2_TARGET inline __m256i Slots(std::uint64_t eightBytes) {
    return _mm256_set1_epi64x(static_cast<long long>(eightBytes));
}

}  // namespace

// Classifies the whole row before converting anything, so a row of irregular shape returns false
// with `out` untouched.
CIE_AVX2_TARGET bool ParseDoseRow(const char* p, std::size_t n, float* out) {
    ByteClasses classes;
    const __m256i blank = _mm256_set1_epi8(' ');
    const __m256i point = _mm256_set1_epi8('.');
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    alignas(64) char tail[64];
    for (int i = 0; i < kRowWords; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 64;
        // Words wholly past the row get empty masks, since IsRegularRow is handed all kRowWords of
        // them.
        if (at >= n) {
            classes.Blank[i] = classes.Point[i] = classes.Digit[i] = 0;
            continue;
        }
        const char* block = PaddedChunk(p, n, at, tail);
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        // AVX2 has no unsigned byte compare. Bytes below '0' wrap to large values, and only 0..9
        // equal their own minimum with 9: a '.' becomes 254, whose minimum is 9, so it is no
        // digit.
        const __m256i dLo = _mm256_sub_epi8(lo, zero), dHi = _mm256_sub_epi8(hi, zero);
        classes.Blank[i] = Mask64(_mm256_cmpeq_epi8(lo, blank), _mm256_cmpeq_epi8(hi, blank));
        classes.Point[i] = Mask64(_mm256_cmpeq_epi8(lo, point), _mm256_cmpeq_epi8(hi, point));
        classes.Digit[i] = Mask64(_mm256_cmpeq_epi8(_mm256_min_epu8(dLo, nine), dLo),
                                  _mm256_cmpeq_epi8(_mm256_min_epu8(dHi, nine), dHi));
    }
    std::uint64_t startMask[kRowWords];
    if (!IsRegularRow(classes, n, startMask)) return false;
    std::uint16_t starts[kLons];
    int k = 0;
    // Takes the set bits lowest first, clearing each in turn; bit 5 of word 1 is offset 69.
    // Nothing here checks the bound of `starts`, so the row check above must come first.
    for (int i = 0; i < kRowWords; ++i)
        for (std::uint64_t s = startMask[i]; s != 0; s &= s - 1)
            starts[k++] = static_cast<std::uint16_t>(i * 64 + std::countr_zero(s));

    const __m256i fieldBytes = Slots(kFieldBytes), fifthDecimal = Slots(kFifthDecimal);
    const __m256i digitWeights = Slots(kDigitWeights), pairWeights = Slots(kPairWeights);
    const __m256i low32 = Slots(0xFFFFFFFF);
    // The low halves of the four 64-bit mantissas, as four 32-bit lanes.
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m128 thousand = _mm_set1_ps(1000.0f), tenThousand = _mm_set1_ps(10000.0f);
    for (int first = 0; first < kLons; first += 4) {
        const int count = std::min(4, kLons - first);
        // The last group holds one field; the others are repeats of it, never stored.
        const auto at = [&](int i) { return starts[first + std::min(i, count - 1)]; };
        // The high half is the first argument, so fields 2 and 3 come before 0 and 1 here but lie
        // after them in the register.
        const __m256i fields = _mm256_set_m128i(_mm_unpacklo_epi64(Load8(p, n, at(2)), Load8(p, n, at(3))),
                                                _mm_unpacklo_epi64(Load8(p, n, at(0)), Load8(p, n, at(1))));
        const __m256i digits = _mm256_sub_epi8(fields, zero);
        const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_min_epu8(digits, nine), digits);
        // The point and any blank are no digits and become 0, so they add nothing to the weighted
        // sums.
        const __m256i d = _mm256_and_si256(_mm256_and_si256(digits, isDigit), fieldBytes);
        const __m256i halves = _mm256_madd_epi16(_mm256_maddubs_epi16(d, digitWeights), pairWeights);
        // Each slot holds its sum in two 32-bit halves, which are added into one 64-bit mantissa.
        const __m256i four = _mm256_add_epi64(_mm256_and_si256(halves, low32), _mm256_srli_epi64(halves, 32));
        const __m256i five = _mm256_cmpeq_epi64(_mm256_and_si256(isDigit, fifthDecimal), fifthDecimal);
        // Ten times `four` as 8 times plus 2 times, plus the last digit: 1.2345 has 1234 in `four`
        // and gives 12345. A field such as 1.234 has no digit at that place and keeps 1234.
        const __m256i longer =
            _mm256_add_epi64(_mm256_add_epi64(_mm256_slli_epi64(four, 3), _mm256_slli_epi64(four, 1)),
                             _mm256_srli_epi64(d, kFifthDecimalShift));
        const __m256i mantissa = _mm256_blendv_epi8(four, longer, five);
        const __m128i mantissa32 = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(mantissa, lowHalves));
        const __m128 five32 = _mm_castsi128_ps(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(five, lowHalves)));
        // Mantissas of at most five digits and both divisors are exact as floats, so the division
        // is the only rounding: 12345 / 10000 or 1234 / 1000.
        const __m128 doses = _mm_div_ps(_mm_cvtepi32_ps(mantissa32), _mm_blendv_ps(thousand, tenThousand, five32));
        alignas(16) float values[4];
        _mm_store_ps(values, doses);
        // Neighbouring longitudes lie kLats floats apart in `out`, because latitude runs fastest
        // in the grid.
        for (int i = 0; i < count; ++i) out[(first + i) * kLats] = values[i];
    }
    return true;
}

}  // namespace cie::kernels::avx2
