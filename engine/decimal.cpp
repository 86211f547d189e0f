#include "engine/decimal.h"

#include <charconv>
#include <cstdint>

namespace cie {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

const char* ParseShortDecimal(const char* p, const char* end, double& value) {
    const char* const start = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    const char* const integerStart = p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    if (p == integerStart) return nullptr;
    digits = static_cast<int>(p - integerStart);
    int fractionDigits = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        fractionDigits = static_cast<int>(p - fractionStart);
        if (fractionDigits == 0) return nullptr;
        digits += fractionDigits;
    }
    if (digits > 19) return nullptr;
    double v = 0;
    if (mantissa <= (std::uint64_t{1} << 53)) {
        // Both operands exact, so one division rounds correctly.
        v = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
    } else {
        const auto result = std::from_chars(negative ? start + 1 : start, p, v);
        if (result.ec != std::errc{}) return nullptr;
    }
    value = negative ? -v : v;
    return p;
}

}  // namespace cie
