// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Significance over a whole field of tests (every cell of the grid): the
// Benjamini-Hochberg false discovery rate, as Wilks (2016, BAMS 97) advises
// for maps of local tests instead of stippling every p below 0.05.
#include <optional>
#include <span>
#include <vector>

namespace cie {

// Wilks (2016): alpha_FDR = 2 alpha_global keeps the chance of any false
// field significance near 5 % for spatially correlated fields.
inline constexpr double kFieldFdrLevel = 0.10;

// The Benjamini-Hochberg adjusted p-values (q-values) of `p`, in the same
// order; empty entries (no test) stay empty and do not count among the tests.
// A cell is significant at false discovery rate q when its value is <= q.
std::vector<std::optional<double>> FalseDiscoveryAdjusted(std::span<const std::optional<double>> p);

}  // namespace cie
