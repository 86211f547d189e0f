// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "support/comma_locale.h"

namespace cie {
namespace {

// Fixes the exact texts that numbers turn into, mostly through tables of a value and its expected
// text. Where rounding matters the values are binary fractions such as 1/64, which a double holds
// exactly, so a tie is a real tie and not a product of the literal's own rounding. One test
// repeats a few checks under a comma locale, because these texts must keep the point whatever the
// process locale is.
struct DoseCase {
    const char* Rule;
    double Value;
    const char* Text;
};

TEST(FormatDose, MatchesTheTableAndFileTexts) {
    // 0.015625 is 0.01562 and exactly half a unit more, so rounding half to even would give
    // 0.01562 and fail here. The widened 0.1f is about 0.1000000015, whose excess is gone at five
    // decimals.
    const DoseCase cases[] = {
        {"zero", 0.0, "0.00000"},
        {"no-minimum marker", 9999.0, "9999.00000"},
        {"no-maximum marker", -9999.0, "-9999.00000"},
        {"exact binary tie rounds away from zero", 0.015625, "0.01563"},
        {"negative tie rounds away from zero", -0.015625, "-0.01563"},
        {"negative value rounding to zero keeps its sign", -0.000001, "-0.00000"},
        {"tie in a larger value", 99.984375, "99.98438"},
        {"ordinary rounding", 12.3456, "12.34560"},
        {"float widened exactly", static_cast<double>(0.1f), "0.10000"},
        {"large value is never cut", 123456789012345.0, "123456789012345.00000"},
        {"long text beyond 20 characters", 1e20, "100000000000000000000.00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDose(c.Value), c.Text) << c.Rule;
}

TEST(FormatFixed, TiesGoAwayFromZeroAtEveryPrecision) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    // Half-to-even rounding would give 2, 0, 0.12 and 0.62 for 2.5, 0.5, 0.125 and 0.625, so these
    // rows tell the two rules apart.
    const Case cases[] = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.125, 2, "0.13"},
        {-0.375, 2, "-0.38"},
        {0.625, 2, "0.63"},
        {99.96875, 4, "99.9688"},
        {999.9921875, 6, "999.992188"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Text) << c.Value << " @" << c.Decimals;
}

TEST(FormatFixed, CarriesIntoANewLeadingDigit) {
    EXPECT_EQ(FormatFixed(9.5, 0), "10");
    EXPECT_EQ(FormatFixed(-99.5, 0), "-100");
    EXPECT_EQ(FormatFixed(9.96875, 4), "9.9688");
    EXPECT_EQ(FormatFixed(9.9999847412109375, 4), "10.0000");  // 9 + 65535/65536 is no tie at 4, rounds up
}

TEST(FixedField, RightJustifiesAndNeverCuts) {
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {5.1, " 5.10000"},     {12.3456, "12.34560"}, {123.456, "123.45600"}, {-1.5, "-1.50000"},
        {-10.25, "-10.25000"}, {0.0, " 0.00000"},     {0.015625, " 0.01563"},
    };
    // The value passes through a float first: 5.1 becomes about 5.0999999 and must still read
    // 5.10000. At width 8, 123.45600 has nine characters and stays whole.
    for (const auto& c : cases) EXPECT_EQ(FixedField(static_cast<float>(c.Value), 8, 5), c.Text) << c.Value;
}

TEST(IntField, RightJustifiesAndNeverCuts) {
    EXPECT_EQ(IntField(3, 2), " 3");
    EXPECT_EQ(IntField(12, 2), "12");
    EXPECT_EQ(IntField(1960, 2), "1960");
    EXPECT_EQ(IntField(1, 4), "   1");
    EXPECT_EQ(IntField(-5, 0), "-5");
}

TEST(FormatDose, IgnoresTheLocale) {
    const test::CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "no comma locale: needs localedef and the locales package";
    std::ostringstream stream;
    // Proves that the locale really took effect; without this, the checks below could pass under a
    // point locale and show nothing.
    stream << 1.5;
    ASSERT_EQ(stream.str(), "1,5") << "streams follow the comma locale";
    EXPECT_EQ(FormatDose(1.5), "1.50000");
    EXPECT_EQ(FormatDose(-0.015625), "-0.01563");
    EXPECT_EQ(FixedField(12.3456, 8, 5), "12.34560");
}

}  // namespace
}  // namespace cie

// Whole degrees read as the year files' texts always did; a centre of
// another grid keeps its decimals, and a float's noise does not show.
TEST(DegreesText, NamesACoordinateAsItIs) {
    // Six decimals at most, with trailing zeros dropped. -0.0000004 rounds to zero and loses its
    // sign, unlike in FormatDose, where such a value gives -0.00000.
    const struct {
        double Degrees;
        const char* Text;
    } cases[] = {
        {50, "50"},         {-5, "-5"},         {0, "0"},           {-0.0, "0"},
        {50.125, "50.125"}, {-10.75, "-10.75"}, {0.0625, "0.0625"}, {359.875, "359.875"},
        {47.25f, "47.25"},  {0.1f, "0.1"},      {-0.0000004, "0"},  {12.3456789, "12.345679"},
    };
    for (const auto& c : cases) EXPECT_EQ(cie::DegreesText(c.Degrees), c.Text) << c.Degrees;
}
