// SPDX-License-Identifier: GPL-3.0-or-later
// The block scan in 32-byte registers: four chunks at a time tested for any
// rare byte at once, which no chunk of a data file holds, so that most
// chunks cost only their line-end compares; a chunk with one is marked the
// exact way.
#include <immintrin.h>

#include <cstring>

#include "engine/cpu_targets.h"
#include "engine/kernels/avx2_masks.h"
#include "engine/kernels/chunk_marks.h"
#include "engine/kernels/kernels.h"
#include "engine/kernels/padded_chunk.h"

namespace cie::kernels::avx2 {

namespace {

// All ones at the bytes that may be an 'e', an 'E' or a Ctrl-Z: those whose
// value with bit 5 set is what a table gives for their low four bits. A ':'
// is one too; it only sends its chunk the exact way.
CIE_AVX2_TARGET inline __m256i MaybeExponentOrCtrlZ(__m256i v) {
    constexpr char e = 'e', z = kCtrlZ | 0x20;
    const __m256i table = _mm256_setr_epi8(0, 0, 0, 0, 0, e, 0, 0, 0, 0, z, 0, 0, 0, 0, 0,  //
                                           0, 0, 0, 0, 0, e, 0, 0, 0, 0, z, 0, 0, 0, 0, 0);
    const __m256i x = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, x), x);
}

// Per byte of `v`, all ones when it may belong to a number: 0x21..0x7F (the
// bytes from 0x80 on are negative as signed bytes).
CIE_AVX2_TARGET inline __m256i NumberBytes(__m256i v) { return _mm256_cmpgt_epi8(v, _mm256_set1_epi8(0x20)); }

// All ones in each 8 bytes of `v` without a separator: a 16-byte quarter
// without one is two of them, and a dose of a year file is shorter than 8.
CIE_AVX2_TARGET inline __m256i EighthsWithoutSeparator(__m256i v) {
    return _mm256_cmpeq_epi64(NumberBytes(v), _mm256_set1_epi8(-1));
}

// Four chunks from `p` when none of them needs more than its line ends (no
// byte that may be an exponent or a Ctrl-Z, no 8 bytes without a separator), as
// every chunk of a data file: false, and nothing marked, otherwise.
CIE_AVX2_TARGET inline bool MarkFourPlainChunks(const char* p, std::uint64_t* lineEnds, std::uint8_t* suspect) {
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

}  // namespace

CIE_AVX2_TARGET std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds,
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

}  // namespace cie::kernels::avx2
