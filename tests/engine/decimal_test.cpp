// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace cie {
namespace {

// Checks the two fast parsers, ParseShortDecimal for doubles and ParseShortDose for floats,
// against std::from_chars. Accepted texts go through ExpectExact, which demands the equal value
// and the right end pointer from both, except that the dose parser may decline with null. The
// texts cover every four-decimal dose below 100, random signed decimals and values beside float
// midpoints; a last test holds what must be refused.
double FromChars(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Both fast parses against the exact conversion, alone and followed by more
// of a line, so that neither reads beyond its number.
void ExpectExact(const std::string& s) {
    const double reference = FromChars(s);
    std::string followed = s;
    followed += "  12.3456  7.25";
    for (const std::string& text : {s, followed}) {
        double value = -1;
        float dose = -1;
        ASSERT_EQ(ParseShortDecimal(text.data(), text.data() + text.size(), value), text.data() + s.size()) << text;
        ASSERT_EQ(value, reference) << text;
        const char* doseEnd = ParseShortDose(text.data(), text.data() + text.size(), dose);
        if (doseEnd == nullptr) continue;  // too many digits for the dose path: the exact rules take it
        ASSERT_EQ(doseEnd, text.data() + s.size()) << text;
        // The reference is rounded to double first and then to float, so the dose parser has to
        // match this two-step result.
        ASSERT_EQ(dose, static_cast<float>(reference)) << text;
    }
}

TEST(ShortDecimal, EveryFourDecimalDoseBelowOneHundredIsExact) {
    for (int n = 0; n < 1000000; ++n) {
        std::string s = std::to_string(n / 10000);
        s += '.';
        // Adding 10000 and dropping the leading 1 keeps the zeros: n = 120034 gives "12." and then
        // 10034 cut to "0034".
        s += std::to_string(10000 + n % 10000).substr(1);
        ExpectExact(s);
        // A failed ASSERT in ExpectExact leaves just that function, so the loop has to stop
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ShortDecimal, RandomDecimalsAreExact) {
    std::mt19937_64 rng(7);
    for (int n = 0; n < 300000; ++n) {
        std::string s;
        if (rng() % 4 == 0) s += '-';
        s += std::to_string(rng() % 1000000);
        const int decimals = static_cast<int>(rng() % 12);
        // Without decimals the point is left out too, since "5." is a text the parsers refuse.
        if (decimals > 0) {
            s += '.';
            for (int i = 0; i < decimals; ++i) s += static_cast<char>('0' + rng() % 10);
        }
        ExpectExact(s);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ShortDecimal, DecimalsNextToAFloatMidpointTakeTheExactQuotient) {
    // 7-decimal texts around midpoints between neighbouring floats, where a
    // product with 10^-7 could round the other way.
    std::mt19937 rng(11);
    for (int n = 0; n < 20000; ++n) {
        const float f = static_cast<float>(rng() % 100000) / 1000.0f + 0.001f;
        const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e9f))) / 2;
        const long long scaled = static_cast<long long>(midpoint * 1e7);
        // The cast truncates, so the texts from scaled - 1 to scaled + 1 fall on both sides of the
        // midpoint.
        for (long long m = scaled - 1; m <= scaled + 1; ++m) {
            std::string digits = std::to_string(m);
            // Padding to eight digits leaves one before the point: 15000 becomes "00015000" and
            // then "0.0015000".
            if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
            digits.insert(digits.size() - 7, ".");
            ExpectExact(digits);
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ShortDecimal, RefusesWhatTheExactRulesMustTake) {
    for (const std::string s : {"", "-", ".5", "5.", "+5", "abc", "-.5", "--1", "12345678901234567890"}) {
        double value = 0;
        float dose = 0;
        EXPECT_EQ(ParseShortDecimal(s.data(), s.data() + s.size(), value), nullptr) << '"' << s << '"';
        EXPECT_EQ(ParseShortDose(s.data(), s.data() + s.size(), dose), nullptr) << '"' << s << '"';
    }
    const std::string exponent = "1e5";
    double value = 0;
    // An exponent is not refused: the parser returns 1 and points at the 'e', so a caller must
    // look at what follows the number.
    EXPECT_EQ(ParseShortDecimal(exponent.data(), exponent.data() + 3, value), exponent.data() + 1)
        << "stops before the exponent";
    const std::string large = "9007199254740993.5";  // mantissa above 2^53 takes from_chars
    ASSERT_NE(ParseShortDecimal(large.data(), large.data() + large.size(), value), nullptr);
    // Doubles are 2 apart here. Dropping the ".5" would leave a tie that rounds to even,
    // 9007199254740992; the full text lies nearer to ...994.
    EXPECT_EQ(value, 9007199254740994.0);
}

}  // namespace
}  // namespace cie
