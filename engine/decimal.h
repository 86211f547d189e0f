#pragma once
// The fast path for the short decimals of a year file.
#include <cstddef>

namespace cie {

// Parses [-]digits[.digits] at p (no exponent, no "+", at most 19 digits)
// and gives the correctly rounded double, as std::from_chars would. Returns
// the end of the number, or nullptr when the text is not of that shape; the
// caller then takes the exact slow rules. Never reads at or past `end`.
const char* ParseShortDecimal(const char* p, const char* end, double& value);

}  // namespace cie
