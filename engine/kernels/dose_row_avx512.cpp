// SPDX-License-Identifier: GPL-3.0-or-later
// The dose row in 64-byte registers: byte classes by compares, fields picked
// by byte permutes (gathers cost far more on the CPUs measured), mantissas
// by the multiply-adds of engine/kernels/dose_row_digits.h, then one
// division by 10^3 or 10^4.
// GCC 12's intrinsic headers build their "undefined" vectors by a
// self-initialisation that -Wmaybe-uninitialized reports from inside them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <bit>

#include "engine/cpu_targets.h"
#include "engine/kernels/dose_row_digits.h"
#include "engine/kernels/dose_row_shape.h"
#include "engine/kernels/kernels.h"

namespace cie::kernels::CIE_AVX512_KERNELS {

namespace {

// The first `count` bits (the compiler makes one bzhi of it).
inline __mmask64 LiveBytes(std::size_t count) { return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1; }

CIE_AVX512_TARGET inline __m512i Slots(std::uint64_t eightBytes) {
    return _mm512_set1_epi64(static_cast<long long>(eightBytes));
}

}  // namespace

CIE_AVX512_TARGET bool ParseDoseRow(const char* p, std::size_t n, float* out) {
    ByteClasses classes;
    const __m512i blank = _mm512_set1_epi8(' ');
    const __m512i point = _mm512_set1_epi8('.');
    const __m512i zero = _mm512_set1_epi8('0');
    const __m512i ten = _mm512_set1_epi8(10);
    for (int i = 0; i < kRowWords; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 64;
        const __mmask64 live = at < n ? LiveBytes(n - at) : 0;
        const __m512i v = _mm512_maskz_loadu_epi8(live, p + at);
        classes.Blank[i] = _mm512_mask_cmpeq_epi8_mask(live, v, blank);
        classes.Point[i] = _mm512_mask_cmpeq_epi8_mask(live, v, point);
        classes.Digit[i] = _mm512_mask_cmplt_epu8_mask(live, _mm512_sub_epi8(v, zero), ten);
    }
    std::uint64_t startMask[kRowWords];
    if (!IsRegularRow(classes, n, startMask)) return false;
    // Field starts by compressing byte positions: a bit loop mispredicts at
    // every word's end. Each store writes 32 entries; the room behind the
    // 61 takes the excess.
    std::uint16_t starts[kLons + 32];
    const __m512i positions =
        _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
                        39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                        15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    int found = 0;
    for (int i = 0; i < kRowWords; ++i) {
        const __m512i inWord = _mm512_maskz_compress_epi8(startMask[i], positions);
        const __m512i wide = _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(inWord)),
                                              _mm512_set1_epi16(static_cast<short>(i * 64)));
        _mm512_storeu_si512(starts + found, wide);
        found += std::popcount(startMask[i]);
    }

    // Each 8-byte slot of a register takes one field: its bytes 0..7, by
    // the field's offset from the group's first one in every byte of the slot.
    const __m512i slotOf =
        _mm512_set_epi64(0x0707070707070707, 0x0606060606060606, 0x0505050505050505, 0x0404040404040404,
                         0x0303030303030303, 0x0202020202020202, 0x0101010101010101, 0x0000000000000000);
    const __m512i byteInSlot = Slots(0x0706050403020100);
    const __m512i digitWeights = Slots(kDigitWeights), pairWeights = Slots(kPairWeights);
    const __m512i low32 = Slots(0xFFFFFFFF);
    const __m256 thousand = _mm256_set1_ps(1000.0f), tenThousand = _mm256_set1_ps(10000.0f);
    for (int first = 0; first < kLons; first += 8) {
        const int count = std::min(8, kLons - first);
        const std::size_t base = starts[first];
        // Eight fields lie within 8 * 8 - 2 bytes of the first one's start.
        const __m128i offsets =
            _mm_cvtepi16_epi8(_mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(starts + first)),
                                            _mm_set1_epi16(static_cast<short>(base))));
        const __m512i window = _mm512_maskz_loadu_epi8(LiveBytes(n - base), p + base);
        const __m512i index =
            _mm512_add_epi8(_mm512_permutexvar_epi8(slotOf, _mm512_castsi128_si512(offsets)), byteInSlot);
        const __m512i digits = _mm512_sub_epi8(_mm512_permutexvar_epi8(index, window), zero);
        const __mmask64 isDigit = _mm512_cmplt_epu8_mask(digits, ten);
        const __m512i d = _mm512_maskz_mov_epi8(isDigit & kFieldByteBits, digits);
        const __m512i halves = _mm512_madd_epi16(_mm512_maddubs_epi16(d, digitWeights), pairWeights);
        const __m512i four = _mm512_add_epi64(_mm512_and_si512(halves, low32), _mm512_srli_epi64(halves, 32));
        // Bit j: slot j's byte 5 is a digit.
        const __mmask8 five = static_cast<__mmask8>(_pext_u64(isDigit, kFifthDecimalBits));
        const __m512i fifth = _mm512_srli_epi64(d, kFifthDecimalShift);
        const __m512i longer =
            _mm512_add_epi64(_mm512_add_epi64(_mm512_slli_epi64(four, 3), _mm512_slli_epi64(four, 1)), fifth);
        const __m512i mantissa = _mm512_mask_blend_epi64(five, four, longer);
        const __m256 doses = _mm256_div_ps(_mm256_cvtepi32_ps(_mm512_cvtepi64_epi32(mantissa)),
                                           _mm256_mask_blend_ps(five, thousand, tenThousand));
        alignas(32) float values[8];
        _mm256_store_ps(values, doses);
        for (int i = 0; i < count; ++i) out[(first + i) * kLats] = values[i];
    }
    return true;
}

}  // namespace cie::kernels::CIE_AVX512_KERNELS
