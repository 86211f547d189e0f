// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fast path for the short decimals of a year file: [-]digits[.digits],
// no exponent, no "+". Each parse gives exactly what the exact rules give
// (std::from_chars, then rounding to float for a dose), or nullptr when the
// text is not of that shape and the caller must take the exact rules.
#include <bit>
#include <cstdint>

namespace cie {

// The correctly rounded double; at most 19 digits. Reads nothing at or past `end`.
const char* ParseShortDecimal(const char* p, const char* end, double& value);

// The float nearest to the correctly rounded double, as a dose is stored;
// at most 16 digits, 7 of them after the point. Reads nothing at or past `end`.
inline const char* ParseShortDose(const char* p, const char* end, float& dose);

namespace decimal_detail {

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Nearest doubles to 10^-k.
inline constexpr double kInversePowersOfTen[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};

struct Digits {
    const char* End;  // behind the number, nullptr when not of the shape
    bool Negative;
    std::uint64_t Mantissa;  // all digits as one integer
    int Digits;              // how many
    int FractionDigits;
};

// A digit at a time: the branch predictor follows the regular columns of a
// year file well, better than the word-at-a-time tricks measured here.
inline Digits ScanDigits(const char* p, const char* end) {
    // Plain locals, not the struct's fields: the compiler keeps them in
    // registers instead of storing the running mantissa at every digit.
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    const char* const integerStart = p;
    std::uint64_t mantissa = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == integerStart) return Digits{nullptr, negative, 0, 0, 0};
    int digits = static_cast<int>(p - integerStart);
    int fractionDigits = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fractionDigits = static_cast<int>(p - fractionStart);
        if (fractionDigits == 0) return Digits{nullptr, negative, 0, 0, 0};
        digits += fractionDigits;
    }
    return Digits{digits <= 19 ? p : nullptr, negative, mantissa, digits, fractionDigits};
}

// Out of line so that the compiler cannot turn the rare exact division into
// one done for every dose: a division costs many products here.
[[gnu::noinline]] double ExactQuotient(double mantissa, int fractionDigits);

}  // namespace decimal_detail

inline const char* ParseShortDose(const char* p, const char* end, float& dose) {
    using namespace decimal_detail;
    const Digits d = ScanDigits(p, end);
    if (!d.End || d.Digits > 16 || d.FractionDigits > 7) return nullptr;
    const double mantissa = static_cast<double>(static_cast<std::int64_t>(d.Mantissa));  // exact below 2^53
    // The product with 10^-k lies within a few units in the last place of the
    // correctly rounded quotient, so it gives the same float unless it sits
    // next to a midpoint between two floats (the 29 bits a float drops from a
    // double near 2^28); there the quotient itself decides.
    double x = mantissa * kInversePowersOfTen[d.FractionDigits];
    const std::uint64_t dropped = std::bit_cast<std::uint64_t>(x) & ((std::uint64_t{1} << 29) - 1);
    if (dropped - ((std::uint64_t{1} << 28) - 16) <= 32) [[unlikely]]
        x = ExactQuotient(mantissa, d.FractionDigits);
    dose = static_cast<float>(d.Negative ? -x : x);
    return d.End;
}

}  // namespace cie
