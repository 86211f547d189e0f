// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vector fast path for the doses of a regular line: 61 fields of the
// shapes every generated file has ("D.DDD" or "D.DDDD"), exactly two blanks
// apart, trailing blanks allowed. Such a row gives exactly what the cut rules
// give; any other text is left to the exact rules.
#include <cstddef>

#include "engine/cpu_path.h"
#include "engine/kernels/kernels.h"

namespace cie {

// Parses the doses part of a line, [p, end): from the first dose to the end
// of the line. On a row of the shape above, stores dose k at out[k * kLats]
// (k = 0..60) and returns true; otherwise returns false and stores nothing.
// CpuPath::Scalar always returns false. Reads nothing outside [p, end).
bool ParseDoseRow(CpuPath path, const char* p, const char* end, float* out);

// The same with the kernel given (engine/kernels/), nullptr taking no row.
bool ParseDoseRow(kernels::DoseRowKernel kernel, const char* p, const char* end, float* out);
// The kernel ParseDoseRow runs for `path`: nullptr for scalar.
kernels::DoseRowKernel DoseRowKernelOf(CpuPath path);

}  // namespace cie
