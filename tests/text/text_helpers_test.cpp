// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/platform_error.h"

namespace cie {
namespace {

// Covers the helpers that pad a field, take the first word and read numbers from text, and the
// wording of the platform errors. The two number readers answer malformed text with zero instead
// of raising, so a caller cannot tell a bad text from a real 0 by the result. The exception is a
// real too large for a double, which raises PlatformError. An integer out of range gives 0 like
// any other bad text.
TEST(PadLeft, FillsOrCutsToExactlyTheWidth) {
    struct Case {
        const char* S;
        int Width;
        const char* Text;
    };
    const Case cases[] = {
        {"0.00000", 22, "               0.00000"},
        {"9999.00000", 22, "            9999.00000"},
        {"-9999.00000", 22, "           -9999.00000"},
        {"1000000.00000", 12, "1000000.0000"},  // longer text keeps its first characters
        {"abc", 3, "abc"},
        {"", 2, "  "},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PadLeft(c.S, c.Width, ' '), c.Text) << c.S << " @" << c.Width;
    EXPECT_EQ(PadLeft("7", 3, '0'), "007");
    // The cap applies to the requested width, so asking for 300 gives 254 blanks and the x.
    EXPECT_EQ(PadLeft("x", 300, ' ').size(), 255u) << "width is capped at 255";
}

TEST(FirstWord, OnlyTheBlankSeparates) {
    struct Case {
        const char* Rule;
        const char* S;
        const char* Word;
    };
    // A tab does not end a word, so "1.5\t2" comes back as one piece.
    const Case cases[] = {
        {"plain", "1958 7", "1958"}, {"leading blanks skipped", "   45.0  1.2", "45.0"}, {"empty text", "", ""},
        {"all blanks", "    ", ""},  {"tab is part of the word", "1.5\t2  3", "1.5\t2"}, {"single word", "abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstWord(c.S), c.Word) << c.Rule;
}

TEST(TextToInt, ReadsTheWholeRestOrGivesZero) {
    struct Case {
        const char* Rule;
        const char* S;
        std::int32_t Value;
    };
    // Decimal and hex differ at the top of the range: 2147483648 is refused, while $FFFFFFFF fills
    // all 32 bits and reads as -1. A ninth hex digit, as in $100000000, is refused again. The
    // smallest value is spelled -2147483647 - 1 because 2147483648 alone does not fit a 32-bit
    // int.
    const Case cases[] = {
        {"plain", "1958", 1958},
        {"leading blanks skipped", "  12", 12},
        {"plus sign", "+7", 7},
        {"minus sign", "-1", -1},
        {"trailing blank rejected", "12 ", 0},
        {"trailing character rejected", "12a", 0},
        {"empty", "", 0},
        {"sign alone", "-", 0},
        {"decimal point rejected", "1.0", 0},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", -2147483647 - 1},
        {"above range", "2147483648", 0},
        {"below range", "-2147483649", 0},
        {"far above range", "99999999999999999999", 0},
        {"dollar hex", "$1F", 31},
        {"x hex", "x10", 16},
        {"X hex", "X10", 16},
        {"0x hex", "0x1f", 31},
        {"0X hex", "0Xff", 255},
        {"hex wraps like a word", "$FFFFFFFF", -1},
        {"negative hex", "-$10", -16},
        {"hex without digits", "$", 0},
        {"bad hex digit", "$1G", 0},
        {"hex beyond 32 bits", "$100000000", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToInt(c.S), c.Value) << c.Rule << ": \"" << c.S << '"';
}

TEST(TextToReal, ReadsThePointEverywhereAndRepairsBarePoints) {
    struct Case {
        const char* Rule;
        const char* S;
        double Value;
    };
    // The repair takes off a single final point: "5." becomes "5", but "5.." still ends in a point
    // and gives 0. In "1.e5" the point is not last, so nothing is repaired and the text is
    // malformed. Leading blanks are skipped, a trailing one is an error.
    const Case cases[] = {
        {"plain", "12.3456", 12.3456},
        {"integer", "45", 45.0},
        {"bare point gets a leading zero", ".5", 0.5},
        {"minus and bare point", "-.25", -0.25},
        {"one trailing point removed", "5.", 5.0},
        {"point alone", ".", 0.0},
        {"leading blanks skipped", "  1.5", 1.5},
        {"trailing blank is rejected", "1.5 ", 0.0},
        {"plus sign", "+2.5", 2.5},
        {"exponent", "1.5E3", 1500.0},
        {"lower-case exponent with sign", "25e-1", 2.5},
        {"exponent needs a digit", "1e", 0.0},
        {"exponent sign needs a digit", "1e+", 0.0},
        {"comma is malformed", "1,5", 0.0},
        {"two trailing points", "5..", 0.0},
        {"point without fraction before exponent", "1.e5", 0.0},
        {"empty", "", 0.0},
        {"letters", "abc", 0.0},
        {"infinity is no number", "inf", 0.0},
        {"nan is no number", "nan", 0.0},
        {"hex is no number", "0x10", 0.0},
        {"underflow is zero", "1e-400", 0.0},
        {"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
        {"long zero mantissa with large exponent", "0.000e999", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToReal(c.S), c.Value) << c.Rule << ": \"" << c.S << '"';
    // -0.0 == 0.0 holds, so the table above cannot see the sign; the sign bit has to be asked for
    // by itself.
    EXPECT_TRUE(std::signbit(TextToReal("-1e-400"))) << "underflow keeps its sign";
}

TEST(TextToReal, OverflowBeyondADoubleRaisesThePlatformError) {
    // The value as a whole decides, not the exponent: 100000e304 and 0.1e310 are both 1e309, above
    // the largest double of about 1.798e308.
    for (const char* s : {"1e400", "-1e400", "1.8e308", "100000e304", "0.1e310"}) {
        try {
            TextToReal(s);
            ADD_FAILURE() << s << " did not raise";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow") << s;
        }
    }
    // This is 1e-325, less than half the smallest subnormal double (about 4.9e-324), so it rounds
    // to zero and does not raise.
    EXPECT_EQ(TextToReal("0.00001e-320"), 0.0);
}

TEST(PlatformError, CarriesThePlatformTextsWithoutFinalPeriod) {
    EXPECT_STREQ(FloatingPointOverflow().what(), "Floating point overflow");
    EXPECT_STREQ(InvalidDateEncode().what(), "Invalid argument to date encode");
    // The path goes into the message as given; what() is read before the temporary error object
    // ends with the full expression.
    EXPECT_STREQ(UnableToWrite("/home/u/CIE_temp/CIE.ini").what(), "Unable to write to /home/u/CIE_temp/CIE.ini");
}

}  // namespace
}  // namespace cie
