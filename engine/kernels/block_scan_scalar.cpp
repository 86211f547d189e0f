// SPDX-License-Identifier: GPL-3.0-or-later
// The block scan of the scalar path: four 16-byte compares per chunk. SSE2
// is part of every x86-64 CPU; SIMDe's header gives the same operations as
// the SSE2 instructions there and in portable code elsewhere. Measured on
// x86-64: as fast as the SSE2 intrinsics themselves, while a loop over the
// bytes made a whole year's read take twice as long.
#include <simde/x86/sse2.h>

#include "engine/kernels/chunk_marks.h"
#include "engine/kernels/kernels.h"
#include "engine/kernels/padded_chunk.h"

namespace cie::kernels::scalar {

namespace {

inline std::uint64_t Mask16(simde__m128i equal, int at) {
    return std::uint64_t{static_cast<std::uint16_t>(simde_mm_movemask_epi8(equal))} << at;
}

}  // namespace

std::size_t ScanBlock(const char* block, std::size_t n, std::uint64_t* lineEnds, std::uint8_t* suspect) {
    // Signed bytes: those from 0x80 on are below 0x21 too.
    const simde__m128i wordStart = simde_mm_set1_epi8(0x21), lf = simde_mm_set1_epi8('\n'),
                       lower = simde_mm_set1_epi8(0x20), e = simde_mm_set1_epi8('e'), z = simde_mm_set1_epi8(kCtrlZ);
    std::size_t stop = n;
    alignas(64) char tail[64];
    for (std::size_t at = 0, chunk = 0; at < n; at += 64, ++chunk) {
        const char* p = PaddedChunk(block, n, at, tail);
        ChunkMasks m{0, 0, 0, 0};
        for (int q = 0; q < 64; q += 16) {
            const simde__m128i v = simde_mm_load_si128(reinterpret_cast<const simde__m128i*>(p + q));
            m.Separator |= Mask16(simde_mm_cmplt_epi8(v, wordStart), q);
            m.LineEnd |= Mask16(simde_mm_cmpeq_epi8(v, lf), q);
            m.Exponent |= Mask16(simde_mm_cmpeq_epi8(simde_mm_or_si128(v, lower), e), q);
            m.CtrlZ |= Mask16(simde_mm_cmpeq_epi8(v, z), q);
        }
        if (!Mark(m, LiveMask(n, at), chunk, lineEnds, suspect, stop)) break;
    }
    return stop;
}

}  // namespace cie::kernels::scalar
