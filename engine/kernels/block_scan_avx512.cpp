// SPDX-License-Identifier: GPL-3.0-or-later
// The block scan in 64-byte registers: a chunk's four masks from four
// compares, the last chunk by a masked load that reads nothing past the end.
// GCC 12's intrinsic headers build their "undefined" vectors by a
// self-initialisation that -Wmaybe-uninitialized reports from inside them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "engine/cpu_targets.h"
#include "engine/kernels/chunk_marks.h"
#include "engine/kernels/kernels.h"

namespace cie::kernels::CIE_AVX512_KERNELS {

CIE_AVX512_TARGET std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds,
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

}  // namespace cie::kernels::CIE_AVX512_KERNELS
