#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

namespace cie {
namespace {

TEST(ParseShortDecimal, AgreesWithFromCharsOnShortDecimals) {
    std::mt19937_64 rng(7);
    for (int n = 0; n < 200000; ++n) {
        std::string s;
        if (rng() % 4 == 0) s += '-';
        s += std::to_string(rng() % 100000);
        const int decimals = static_cast<int>(rng() % 12);
        if (decimals > 0) {
            s += '.';
            for (int i = 0; i < decimals; ++i) s += static_cast<char>('0' + rng() % 10);
        }
        double fast = -1, reference = -2;
        const char* end = ParseShortDecimal(s.data(), s.data() + s.size(), fast);
        std::from_chars(s.data(), s.data() + s.size(), reference);
        ASSERT_EQ(end, s.data() + s.size()) << s;
        ASSERT_EQ(fast, reference) << s;
        ASSERT_EQ(static_cast<float>(fast), static_cast<float>(reference)) << s;
    }
}

TEST(ParseShortDecimal, RefusesWhatTheSlowRulesMustTake) {
    for (const char* s : {"", "-", ".5", "5.", "+5", "1e5", "12345678901234567890", "abc"}) {
        double v = 0;
        const char* end = ParseShortDecimal(s, s + std::char_traits<char>::length(s), v);
        EXPECT_TRUE(end == nullptr || *end == 'e') << s;
    }
    double v = 0;
    const std::string large = "9007199254740993.5";  // mantissa above 2^53 takes the exact fallback
    ASSERT_NE(ParseShortDecimal(large.data(), large.data() + large.size(), v), nullptr);
    EXPECT_EQ(v, 9007199254740994.0);
}

}  // namespace
}  // namespace cie
