// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instruction sets of each CPU path, named once: the kernels are compiled
// for exactly these (CIE_AVX2_TARGET, CIE_AVX512_TARGET), and CanRun checks
// exactly these at run time (engine/cpu_path.cpp), so no kernel can use an
// extension the check has not seen. The scalar path is plain x86-64 (or
// whatever the build targets) and needs none.

// The vector kernels are written with x86 intrinsics; elsewhere only the
// scalar path exists.
#if defined(__x86_64__)
#define CIE_X86_KERNELS 1
#else
#define CIE_X86_KERNELS 0
#endif

#define CIE_AVX2_FEATURES "avx2,bmi,bmi2,popcnt"
// Every AVX-512 CPU has the AVX2 path's extensions too; naming them here
// makes the check say so rather than assume it.
#define CIE_AVX512_FEATURES CIE_AVX2_FEATURES ",avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,avx512vbmi2"

#define CIE_AVX2_TARGET __attribute__((target(CIE_AVX2_FEATURES)))

// The AVX-512 kernels are built a second time for the tests, against
// portable emulations of their intrinsics (tests/CMakeLists.txt): without
// a target there, or the compiler could emit AVX-512 for the emulation, and
// in a namespace of their own, so that both builds link into one program.
#if defined(CIE_EMULATED_AVX512)
#define CIE_AVX512_TARGET
#define CIE_AVX512_KERNELS emulated_avx512
#else
#define CIE_AVX512_TARGET __attribute__((target(CIE_AVX512_FEATURES)))
#define CIE_AVX512_KERNELS avx512
#endif

namespace cie {

inline constexpr bool kX86Kernels = CIE_X86_KERNELS != 0;

}  // namespace cie
