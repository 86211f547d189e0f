// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The units of a daily dose as CF files spell them.
#include <optional>
#include <string_view>

namespace cie {

// The factor from `units` to kJ/m2 when they are an energy per area: kJ m-2
// (1), J m-2 or W s m-2 (0.001), in any of the usual spellings: factors
// apart by blanks, "." or "*", exponents as "-2", "^-2", "**-2" or "²", or
// after "/" ("kJ/m2", "J/m^2", "W.s.m-2", "kJ m**-2"). nullopt otherwise.
std::optional<double> DoseUnitsToKilojoules(std::string_view units);

}  // namespace cie
