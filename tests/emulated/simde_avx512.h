// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Put in front of every AVX-512 kernel of the emulated build (-include,
// tests/CMakeLists.txt): the intrinsics the kernels call become SIMDe's
// portable implementations, which run on any x86-64, so that the kernels'
// exactness tests run on machines without AVX-512 too. The native header
// comes first, so that SIMDe takes its vector types; a call of any intrinsic
// that neither SIMDe nor this header replaces fails to compile there (its
// AVX-512 target is missing) instead of running natively.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

// SIMDe 0.7.4's alias of the two-operand form takes the four operands of the
// masked one.
#undef _mm512_madd_epi16
#define _mm512_madd_epi16(a, b) simde_mm512_madd_epi16(a, b)

// What SIMDe 0.7.4 lacks, each as Intel's intrinsics guide defines it, a
// lane at a time.
namespace cie::emulated {

inline bool Bit(std::uint64_t mask, int i) { return (mask >> i & 1) != 0; }

// The bytes of `a` whose mask bit is set, packed from byte 0 up; zeros above.
inline __m512i MaskzCompressEpi8(__mmask64 k, __m512i a) {
    std::uint8_t from[64], to[64] = {};
    std::memcpy(from, &a, sizeof from);
    int m = 0;
    for (int j = 0; j < 64; ++j)
        if (Bit(k, j)) to[m++] = from[j];
    std::memcpy(&a, to, sizeof to);
    return a;
}

// Byte j from mem + j where bit j is set, else 0; the others are not read.
inline __m512i MaskzLoaduEpi8(__mmask64 k, const void* mem) {
    const auto* bytes = static_cast<const std::uint8_t*>(mem);
    std::uint8_t to[64] = {};
    for (int j = 0; j < 64; ++j)
        if (Bit(k, j)) to[j] = bytes[j];
    __m512i v;
    std::memcpy(&v, to, sizeof to);
    return v;
}

// Bit j: bit j of k1, and unsigned byte j of a below that of b.
inline __mmask64 MaskCmpltEpu8Mask(__mmask64 k1, __m512i a, __m512i b) {
    std::uint8_t x[64], y[64];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    __mmask64 k = 0;
    for (int j = 0; j < 64; ++j)
        if (Bit(k1, j) && x[j] < y[j]) k |= __mmask64{1} << j;
    return k;
}

// The 32 bytes of a, zero-extended to 16 bits each.
inline __m512i CvtepuEpi8ToEpi16(__m256i a) {
    std::uint8_t from[32];
    std::uint16_t to[32];
    std::memcpy(from, &a, sizeof from);
    for (int j = 0; j < 32; ++j) to[j] = from[j];
    __m512i v;
    std::memcpy(&v, to, sizeof to);
    return v;
}

// The eight 16-bit lanes of a cut to their low bytes; the upper 8 bytes 0.
inline __m128i CvtEpi16ToEpi8(__m128i a) {
    std::uint16_t from[8];
    std::uint8_t to[16] = {};
    std::memcpy(from, &a, sizeof from);
    for (int j = 0; j < 8; ++j) to[j] = static_cast<std::uint8_t>(from[j]);
    std::memcpy(&a, to, sizeof to);
    return a;
}

// BMI2's parallel bit extract, which the AVX-512 kernels use beside their
// vectors: the bits of a where mask is set, packed from bit 0 up.
inline std::uint64_t PextU64(std::uint64_t a, std::uint64_t mask) {
    std::uint64_t to = 0;
    for (int j = 0, m = 0; j < 64; ++j)
        if (Bit(mask, j)) to |= (a >> j & 1) << m++;
    return to;
}

}  // namespace cie::emulated

#define _mm512_maskz_compress_epi8(k, a) ::cie::emulated::MaskzCompressEpi8(k, a)
#define _mm512_maskz_loadu_epi8(k, mem) ::cie::emulated::MaskzLoaduEpi8(k, mem)
#define _mm512_mask_cmplt_epu8_mask(k1, a, b) ::cie::emulated::MaskCmpltEpu8Mask(k1, a, b)
#define _mm512_cvtepu8_epi16(a) ::cie::emulated::CvtepuEpi8ToEpi16(a)
#define _mm_cvtepi16_epi8(a) ::cie::emulated::CvtEpi16ToEpi8(a)
#define _pext_u64(a, mask) ::cie::emulated::PextU64(a, mask)
