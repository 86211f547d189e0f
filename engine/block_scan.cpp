// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_scan.h"

#include <bit>
#include <cstring>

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

// What one 64-byte chunk gives, from its blank, LF, exponent and Ctrl-Z masks.
struct ChunkMasks {
    std::uint64_t Blank, LineEnd, Exponent, CtrlZ;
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
    // Bytes past the end count as blanks, so a short last chunk is not a word.
    const std::uint64_t blank = m.Blank | ~keep;
    // Some 16-bit quarter without a blank: the borrow of a zero quarter's subtraction.
    const bool longWord = ((blank - 0x0001000100010001) & ~blank & 0x8000800080008000) != 0;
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
        const __m128i blank = _mm_set1_epi8(' '), lf = _mm_set1_epi8('\n'), lower = _mm_set1_epi8(0x20),
                      e = _mm_set1_epi8('e'), z = _mm_set1_epi8(kCtrlZ);
        for (int q = 0; q < 64; q += 16) {
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p + q));
            m.Blank |= Mask16(_mm_cmpeq_epi8(v, blank), q);
            m.LineEnd |= Mask16(_mm_cmpeq_epi8(v, lf), q);
            m.Exponent |= Mask16(_mm_cmpeq_epi8(_mm_or_si128(v, lower), e), q);
            m.CtrlZ |= Mask16(_mm_cmpeq_epi8(v, z), q);
        }
#else
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (p[i] == ' ') m.Blank |= bit;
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
__attribute__((target("avx2"))) inline std::uint64_t Mask64(__m256i lo, __m256i hi) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))} << 32;
}

// All ones in each 16-byte quarter of `v` that holds no blank.
__attribute__((target("avx2"))) inline __m256i QuartersWithoutBlank(__m256i v) {
    // Per 8 bytes all ones when none is a blank; a quarter is both of its halves.
    const __m256i halves = _mm256_cmpeq_epi64(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')), _mm256_setzero_si256());
    return _mm256_and_si256(halves, _mm256_shuffle_epi32(halves, 0x4E));
}

__attribute__((target("avx2"))) inline __m256i ExponentsOrCtrlZ(__m256i v) {
    return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('e')),
                           _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kCtrlZ)));
}

// Whether a chunk needs its full marks: it holds an 'e', an 'E' or a Ctrl-Z,
// or a 16-byte quarter without a blank. In a data file none does, so one
// test stands for the three masks Mark would build.
__attribute__((target("avx2"))) inline bool MayNeedMarks(__m256i lo, __m256i hi) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(QuartersWithoutBlank(lo), ExponentsOrCtrlZ(lo)),
                                        _mm256_or_si256(QuartersWithoutBlank(hi), ExponentsOrCtrlZ(hi)));
    return !_mm256_testz_si256(any, any);
}

__attribute__((target("avx2,bmi,bmi2"))) std::size_t ScanAvx2(const char* block, std::size_t n, std::uint64_t* lineEnds,
                                                              std::uint8_t* suspect) {
    const __m256i blank = _mm256_set1_epi8(' '), lf = _mm256_set1_epi8('\n'), lower = _mm256_set1_epi8(0x20),
                  e = _mm256_set1_epi8('e'), z = _mm256_set1_epi8(kCtrlZ);
    alignas(64) char tail[64];
    std::size_t stop = n;
    for (std::size_t at = 0, chunk = 0; at < n; at += 64, ++chunk) {
        const char* p = PaddedChunk(block, n, at, tail);
        const __m256i lo = _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hi = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + 32));
        const std::uint64_t lineEnd = Mask64(_mm256_cmpeq_epi8(lo, lf), _mm256_cmpeq_epi8(hi, lf));
        if (n - at >= 64 && !MayNeedMarks(lo, hi)) {
            lineEnds[chunk] = lineEnd;
            suspect[chunk] = 0;
            continue;
        }
        const ChunkMasks m{
            Mask64(_mm256_cmpeq_epi8(lo, blank), _mm256_cmpeq_epi8(hi, blank)), lineEnd,
            Mask64(_mm256_cmpeq_epi8(_mm256_or_si256(lo, lower), e), _mm256_cmpeq_epi8(_mm256_or_si256(hi, lower), e)),
            Mask64(_mm256_cmpeq_epi8(lo, z), _mm256_cmpeq_epi8(hi, z))};
        if (!Mark(m, LiveMask(n, at), chunk, lineEnds, suspect, stop)) break;
    }
    return stop;
}

__attribute__((target("avx512f,avx512bw,bmi,bmi2"))) std::size_t ScanAvx512(const char* block, std::size_t n,
                                                                            std::uint64_t* lineEnds,
                                                                            std::uint8_t* suspect) {
    const __m512i blank = _mm512_set1_epi8(' '), lf = _mm512_set1_epi8('\n'), lower = _mm512_set1_epi8(0x20),
                  e = _mm512_set1_epi8('e'), z = _mm512_set1_epi8(kCtrlZ);
    std::size_t stop = n;
    for (std::size_t at = 0, chunk = 0; at < n; at += 64, ++chunk) {
        const std::uint64_t live = LiveMask(n, at);
        const __m512i v = _mm512_maskz_loadu_epi8(live, block + at);
        const ChunkMasks m{_mm512_cmpeq_epi8_mask(v, blank), _mm512_cmpeq_epi8_mask(v, lf),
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

std::size_t NextMarked(const std::uint64_t* bits, std::size_t from, std::size_t to) {
    if (from >= to) return to;
    std::size_t word = from / 64;
    std::uint64_t w = bits[word] & (~std::uint64_t{0} << (from % 64));
    while (w == 0) {
        if (++word * 64 >= to) return to;
        w = bits[word];
    }
    const std::size_t found = word * 64 + static_cast<std::size_t>(std::countr_zero(w));
    return found < to ? found : to;
}

bool AnyMarked(const std::uint64_t* bits, std::size_t from, std::size_t to) { return NextMarked(bits, from, to) < to; }

bool AnyMarked(const std::uint8_t* marks, std::size_t from, std::size_t to) {
    for (std::size_t c = from; c < to; ++c)
        if (marks[c]) return true;
    return false;
}

}  // namespace cie
