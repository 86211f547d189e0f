// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_scan.h"

#include <bit>
#include <cstring>

#include "engine/avx2_masks.h"
#include "engine/padded_chunk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
// GCC 12's intrinsic headers build their "undefined" vectors by a
// self-initialisation that -Wmaybe-uninitialized reports from inside them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

namespace cie {

namespace {

constexpr char kCtrlZ = 26;

// What one 64-byte chunk gives, from its separator (a byte outside 0x21..0x7F),
// LF, exponent and Ctrl-Z masks.
struct ChunkMasks {
    std::uint64_t Separator, LineEnd, Exponent, CtrlZ;
};

// A chunk's marks; false when it holds the Ctrl-Z that ends the block.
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

inline std::uint64_t LiveMask(std::size_t n, std::size_t at) {
    return n - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (n - at)) - 1;
}

#if defined(__SSE2__)
inline std::uint64_t Mask16(__m128i equal, int at) {
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(equal))} << at;
}
#endif

std::size_t ScanScalar(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect) {
    std::size_t stop = n;
    alignas(64) char tail[64];
    for (std::size_t at = 0, chunk = 0; at < n; at += 64, ++chunk) {
        const char* p = PaddedChunk(block, n, at, tail);
        ChunkMasks m{0, 0, 0, 0};
#if defined(__SSE2__)
        // SSE2 is part of every x86-64 CPU.
        // Signed bytes: those from 0x80 on are below 0x21 too.
        const __m128i wordStart = _mm_set1_epi8(0x21), lf = _mm_set1_epi8('\n'), lower = _mm_set1_epi8(0x20),
                      e = _mm_set1_epi8('e'), z = _mm_set1_epi8(kCtrlZ);
        for (int q = 0; q < 64; q += 16) {
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p + q));
            m.Separator |= Mask16(_mm_cmplt_epi8(v, wordStart), q);
            m.LineEnd |= Mask16(_mm_cmpeq_epi8(v, lf), q);
            m.Exponent |= Mask16(_mm_cmpeq_epi8(_mm_or_si128(v, lower), e), q);
            m.CtrlZ |= Mask16(_mm_cmpeq_epi8(v, z), q);
        }
#else
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (static_cast<unsigned char>(p[i]) - 0x21u >= 0x5Fu) m.Separator |= bit;  // outside 0x21..0x7F
            if (p[i] == '\n') m.LineEnd |= bit;
            if ((p[i] | 0x20) == 'e') m.Exponent |= bit;
            if (p[i] == kCtrlZ) m.CtrlZ |= bit;
        }
#endif
        if (!Mark(m, LiveMask(n, at), chunk, lineEnds, suspect, stop)) break;
    }
    return stop;
}

#if defined(__x86_64__)
// All ones at the bytes that may be an 'e', an 'E' or a Ctrl-Z: those whose
// value with bit 5 set is what a table gives for their low four bits. A ':'
// is one too; it only sends its chunk the exact way.
__attribute__((target("avx2"))) inline __m256i MaybeExponentOrCtrlZ(__m256i v) {
    constexpr char e = 'e', z = kCtrlZ | 0x20;
    const __m256i table = _mm256_setr_epi8(0, 0, 0, 0, 0, e, 0, 0, 0, 0, z, 0, 0, 0, 0, 0,  //
                                           0, 0, 0, 0, 0, e, 0, 0, 0, 0, z, 0, 0, 0, 0, 0);
    const __m256i x = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, x), x);
}

// Per byte of `v`, all ones when it may belong to a number: 0x21..0x7F (the
// bytes from 0x80 on are negative as signed bytes).
__attribute__((target("avx2"))) inline __m256i NumberBytes(__m256i v) {
    return _mm256_cmpgt_epi8(v, _mm256_set1_epi8(0x20));
}

// All ones in each 8 bytes of `v` without a separator: a 16-byte quarter
// without one is two of them, and a dose of a year file is shorter than 8.
__attribute__((target("avx2"))) inline __m256i EighthsWithoutSeparator(__m256i v) {
    return _mm256_cmpeq_epi64(NumberBytes(v), _mm256_set1_epi8(-1));
}

// Four chunks from `p` when none of them needs more than its line ends (no
// byte that may be an exponent or a Ctrl-Z, no 8 bytes without a separator), as
// every chunk of a data file: false, and nothing marked, otherwise.
__attribute__((target("avx2"))) inline bool MarkFourPlainChunks(const char* p, std::uint64_t* lineEnds,
                                                                std::uint8_t* suspect) {
    const auto at = [p](int i) { return reinterpret_cast<const __m256i*>(p + 32 * i); };
    __m256i rare = _mm256_setzero_si256();
    for (int i = 0; i < 8; ++i) {
        const __m256i v = _mm256_load_si256(at(i));
        rare = _mm256_or_si256(rare, _mm256_or_si256(MaybeExponentOrCtrlZ(v), EighthsWithoutSeparator(v)));
    }
    if (!_mm256_testz_si256(rare, rare)) return false;
    // Loaded again rather than kept: eight vectors and the work on them
    // would not fit the sixteen registers.
    const __m256i lf = _mm256_set1_epi8('\n');
    for (int c = 0; c < 4; ++c)
        lineEnds[c] = Mask64(_mm256_cmpeq_epi8(_mm256_load_si256(at(2 * c)), lf),
                             _mm256_cmpeq_epi8(_mm256_load_si256(at(2 * c + 1)), lf));
    std::memset(suspect, 0, 4);
    return true;
}

__attribute__((target("avx2,bmi,bmi2"))) std::size_t ScanAvx2(const char* block, std::size_t n, std::uint64_t* lineEnds,
                                                              std::uint8_t* suspect) {
    const __m256i lf = _mm256_set1_epi8('\n'), lower = _mm256_set1_epi8(0x20), e = _mm256_set1_epi8('e'),
                  z = _mm256_set1_epi8(kCtrlZ);
    alignas(64) char tail[64];
    std::size_t stop = n;
    for (std::size_t at = 0, chunk = 0; at < n;) {
        if (n - at >= 256 && MarkFourPlainChunks(block + at, lineEnds + chunk, suspect + chunk)) {
            at += 256;
            chunk += 4;
            continue;
        }
        // One chunk the exact way: the rest of the block, or one of four with a rare byte.
        const char* p = PaddedChunk(block, n, at, tail);
        const __m256i lo = _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hi = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + 32));
        const ChunkMasks m{
            ~Mask64(NumberBytes(lo), NumberBytes(hi)), Mask64(_mm256_cmpeq_epi8(lo, lf), _mm256_cmpeq_epi8(hi, lf)),
            Mask64(_mm256_cmpeq_epi8(_mm256_or_si256(lo, lower), e), _mm256_cmpeq_epi8(_mm256_or_si256(hi, lower), e)),
            Mask64(_mm256_cmpeq_epi8(lo, z), _mm256_cmpeq_epi8(hi, z))};
        if (!Mark(m, LiveMask(n, at), chunk, lineEnds, suspect, stop)) break;
        at += 64;
        ++chunk;
    }
    return stop;
}

__attribute__((target("avx512f,avx512bw,bmi,bmi2"))) std::size_t ScanAvx512(const char* block, std::size_t n,
                                                                            std::uint64_t* lineEnds,
                                                                            std::uint8_t* suspect) {
    const __m512i wordStart = _mm512_set1_epi8(0x21), lf = _mm512_set1_epi8('\n'), lower = _mm512_set1_epi8(0x20),
                  e = _mm512_set1_epi8('e'), z = _mm512_set1_epi8(kCtrlZ);
    std::size_t stop = n;
    for (std::size_t at = 0, chunk = 0; at < n; at += 64, ++chunk) {
        const std::uint64_t live = LiveMask(n, at);
        const __m512i v = _mm512_maskz_loadu_epi8(live, block + at);
        const ChunkMasks m{_mm512_cmplt_epi8_mask(v, wordStart), _mm512_cmpeq_epi8_mask(v, lf),
                           _mm512_cmpeq_epi8_mask(_mm512_or_si512(v, lower), e), _mm512_cmpeq_epi8_mask(v, z)};
        if (!Mark(m, live, chunk, lineEnds, suspect, stop)) break;
    }
    return stop;
}
#endif

}  // namespace

std::size_t ScanBlock(CpuPath path, const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect) {
#if defined(__x86_64__)
    if (path == CpuPath::Avx512) return ScanAvx512(block, n, lineEnds, suspect);
    if (path == CpuPath::Avx2) return ScanAvx2(block, n, lineEnds, suspect);
#endif
    (void)path;
    return ScanScalar(block, n, lineEnds, suspect);
}

}  // namespace cie
