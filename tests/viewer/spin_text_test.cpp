// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/spin_text.h"

#include <gtest/gtest.h>

namespace cie {
namespace {

// Pins how the text of a spin field becomes a value while it is typed, stepped and left. Typing
// accepts more than a finished number, so reading falls back to the minimum or reports that there
// is no number yet. Range limits come in only with a step or with the loss of the focus. The last
// test applies the same stages to a field that names the centres of grid cells.
TEST(SpinText, ValueOfTheText) {
    struct Case {
        const char* Rule;
        const char* Text;
        int Value;
    };
    // The minimum passed in is 1, so a result of 1 marks a text that is not a whole number. The
    // lowest int is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"plain number", "15", 15},
        {"out of range is kept while typed", "99", 99},
        {"plus sign", "+7", 7},
        {"minus sign", "-25", -25},
        {"leading zeros", "007", 7},
        {"empty reads as the minimum", "", 1},
        {"sign alone reads as the minimum", "-", 1},
        {"two signs read as the minimum", "+-5", 1},
        {"decimal separator reads as the minimum", "1.5", 1},
        {"sign in the middle reads as the minimum", "4-2", 1},
        {"blank reads as the minimum", " 5", 1},
        {"beyond 32 bits reads as the minimum", "2147483648", 1},
        {"32-bit limit", "-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SpinTextValue(c.Text, 1), c.Value) << c.Rule;
}

// Keeps apart what SpinTextValue merges: "-" has no number, whereas "-0" has the number 0.
TEST(SpinText, OnlyANumberIsANumberYet) {
    struct Case {
        const char* Text;
        std::optional<int> Number;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1.", std::nullopt},
        {"2147483648", std::nullopt},
        {"0", 0},
        {"-0", 0},
        {"-5", -5},
        {"+7", 7},
        {"99", 99},
    };
    for (const Case& c : cases) EXPECT_EQ(SpinTextNumber(c.Text), c.Number) << '"' << c.Text << '"';
}

TEST(SpinText, WhatMayBeTyped) {
    struct Case {
        const char* Text;
        bool Allowed;
    };
    // Characters are judged, not their order: "+-." passes although it is no number. The comma
    // depends on the separator given.
    const Case cases[] = {
        {"", true},   {"123", true}, {"+-.", true},  {"1.5", true},  {"-", true},
        {"a", false}, {"1 ", false}, {"1,5", false}, {"0x1", false}, {"\xc2\xb0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSpinTypingText(c.Text, "."), c.Allowed) << '"' << c.Text << '"';
    EXPECT_TRUE(IsSpinTypingText("1,5", ","));
}

TEST(SpinText, StepsStayInTheRange) {
    const SpinRange day = RangeOf(Spin::StartDay);
    struct Case {
        int Value, Direction, Result;
    };
    // The result is brought into 1..31 after the step: 99 down is 98 and becomes 31, -7 up is -6
    // and becomes 1. The largest int must step up without overflowing.
    const Case cases[] = {
        {5, +1, 6}, {5, -1, 4}, {31, +1, 31}, {1, -1, 1}, {99, +1, 31}, {99, -1, 31}, {-7, +1, 1}, {2147483647, +1, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedSpinValue(c.Value, c.Direction, day), c.Result) << c.Value << " " << c.Direction;
}

TEST(SpinText, LosingTheFocusSetsTheNearerBound) {
    const SpinRange lon = RangeOf(Spin::Longitude);
    EXPECT_EQ(CorrectedSpinValue(40, lon), 35);
    EXPECT_EQ(CorrectedSpinValue(-99, lon), -25);
    EXPECT_EQ(CorrectedSpinValue(4, RangeOf(Spin::Latitude)), 31);
    // nullopt means that the value is in range, bounds included, and nothing needs correcting.
    EXPECT_EQ(CorrectedSpinValue(0, lon), std::nullopt);
    EXPECT_EQ(CorrectedSpinValue(35, lon), std::nullopt);
}

}  // namespace
}  // namespace cie

// A field on a grid of its own: 0.5 degree centres 10.25 .. 11.75 N.
TEST(SpinText, ACentreFieldNamesTheNearestCellAndWaitsOutsideTheGrid) {
    // Cells half a degree wide reach from 10.0 to 12.0, both edges included.
    const std::vector<double> centres{10.25, 10.75, 11.25, 11.75};
    const struct {
        const char* Text;
        // -1 lies below the grid and 4, the number of centres, above it; a text without a number
        // gives 0.
        int Index;
        std::optional<std::string> OnFocusOut;
    } cases[] = {
        {"10.25", 0, "10.25"},    {"11", 1, "10.75"},     // 11 lies half-way: the lower
        {"11.01", 2, "11.25"},    {"12", 3, "11.75"},     // within the last cell's outer edge
        {"10", 0, "10.25"},       {"9.99", -1, "10.25"},  // below the first cell: out of range
        {"12.01", 4, "11.75"},    {"+10.75", 1, "10.75"},
        {"", 0, std::nullopt},    {"-", 0, std::nullopt},  // no number yet
        {"5.", 0, std::nullopt},  {"1.2.3", 0, std::nullopt},
        {"1e1", 0, std::nullopt}, {"nan", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cie::CentreIndexOfText(c.Text, ".", centres), c.Index) << c.Text;
        EXPECT_EQ(cie::CorrectedCentreText(c.Text, ".", centres), c.OnFocusOut) << c.Text;
    }
    // The locale's separator too, and a sign before it.
    EXPECT_EQ(cie::SpinTextDegrees("-10,5", ","), -10.5);
    // 11.3 is 0.05 from 11.25 and 0.45 from 11.75, hence index 2.
    EXPECT_EQ(cie::CentreIndexOfText("11,3", ",", centres), 2);
}
