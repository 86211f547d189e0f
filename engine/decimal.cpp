// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/decimal.h"

#include <charconv>

namespace cie {

// Divides an integer mantissa by an exact power of ten, the step ParseShortDose falls back on near
// a rounding midpoint.
double decimal_detail::ExactQuotient(double mantissa, int fractionDigits) {
    return mantissa / kPowersOfTen[fractionDigits];
}

const char* ParseShortDecimal(const char* p, const char* end, double& value) {
    using namespace decimal_detail;
    const Digits d = ScanDigits(p, end);
    if (!d.End) return nullptr;
    double v = 0;
    // "12.345" scans as 12345 with three fraction digits and becomes 12345 / 1000.
    if (d.Mantissa <= (std::uint64_t{1} << 53)) {
        // Both operands exact, so one division rounds correctly.
        v = static_cast<double>(static_cast<std::int64_t>(d.Mantissa)) / kPowersOfTen[d.FractionDigits];
    } else {
        // The minus sign is skipped here because it is applied below for both branches.
        const auto result = std::from_chars(d.Negative ? p + 1 : p, d.End, v);
        if (result.ec != std::errc{}) return nullptr;
    }
    value = d.Negative ? -v : v;
    return d.End;
}

}  // namespace cie
