// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which kernels the reader and the grid statistics use. Chosen once per
// process from what the CPU supports; the environment variable
// CIE_CPU_PATH=scalar|avx2|avx512 narrows it (for tests and benchmarks), and
// a path wider than the CPU runs narrows to the CPU's widest.
#include <optional>
#include <string_view>

namespace cie {

enum class CpuPath { Scalar, Avx2, Avx512 };
inline constexpr CpuPath kCpuPaths[] = {CpuPath::Scalar, CpuPath::Avx2, CpuPath::Avx512};

// The instruction sets the path's kernels are compiled for, as their target
// attribute names them: "avx2,bmi,..." (engine/cpu_targets.h); "" for scalar.
const char* CpuPathFeatures(CpuPath path);
// Whether CanRun checks the extension `name` (one entry of such a list).
bool IsCheckedFeature(std::string_view name);

// Whether this CPU has every extension of CpuPathFeatures(path).
bool CanRun(CpuPath path);
// The widest path this CPU runs.
CpuPath WidestCpuPath();

// The path named by `name` ("scalar", "avx2", "avx512"), if any.
std::optional<CpuPath> CpuPathNamed(std::string_view name);
const char* CpuPathName(CpuPath path);

// The path of a process whose CIE_CPU_PATH is `asked` on a CPU whose widest
// path is `widest`: `widest` when `asked` is null or empty, else the path it
// names, narrowed to `widest`. Throws PlatformError("CIE_CPU_PATH=NAME: ...
// give scalar, avx2 or avx512") for any other name.
CpuPath ChooseCpuPath(const char* asked, CpuPath widest);

// ChooseCpuPath of this process's CIE_CPU_PATH and CPU; once chosen, fixed.
// Throws as ChooseCpuPath does, at every call, so every read reports it.
CpuPath DefaultCpuPath();

}  // namespace cie
