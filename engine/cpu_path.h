// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which vector width the line parser uses. Chosen once per process from what
// the CPU supports; the environment variable CIE_CPU_PATH=scalar|avx2|avx512
// narrows it (for tests and benchmarks), never widens it past the CPU.
#include <optional>
#include <string_view>

namespace cie {

enum class CpuPath { Scalar, Avx2, Avx512 };

// The widest path this CPU runs.
CpuPath WidestCpuPath();

// The path named by `name` ("scalar", "avx2", "avx512"), if any.
std::optional<CpuPath> CpuPathNamed(std::string_view name);
const char* CpuPathName(CpuPath path);

// The path the parser takes by default: WidestCpuPath(), narrowed by
// CIE_CPU_PATH when that names a narrower one. Read once, then fixed.
CpuPath DefaultCpuPath();

// Whether this CPU can run `path`.
bool CanRun(CpuPath path);

}  // namespace cie
