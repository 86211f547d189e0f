// SPDX-License-Identifier: GPL-3.0-or-later
// The map's scales without Qt: this program links app/map_scale.cpp alone.
#include "app/map_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cie {
namespace {

// Pins the numbers behind the map's colours and its bar: which class a cell falls in, where a
// scale ends, where its ticks stand and what colour a value gets. The largest value is rounded up
// to a top, a value's place between the ends becomes a number from 0 to 1, and a colour scale
// turns that into a colour. Most tests are tables run through functions that keep no state between
// calls. Zero, negatives, NaN and infinity are tried throughout, as each has a fixed result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();

TEST(MapColours, TheScalesRunThroughTheirStopsAndStopAtTheirEnds) {
    struct Case {
        const char* Rule;
        MapColour (*Colour)(double);
        double T;
        MapColour Expected;
    };
    // Colours are 0xAARRGGBB with full alpha. Nine stops lie 1/8 apart, so 0.5 falls exactly on
    // the fifth and 1/16 halfway between the first two.
    const Case cases[] = {
        {"sequential bottom: dark violet", &SequentialColour, 0.0, 0xff440154},
        {"sequential top: yellow", &SequentialColour, 1.0, 0xfffde725},
        {"sequential middle: the fifth stop", &SequentialColour, 0.5, 0xff21918c},
        // Red 68..71 gives 69.5 -> 70, green 1..45 gives 23, blue 84..123 gives 103.5 -> 104.
        {"halfway between the first two stops, each channel rounded", &SequentialColour, 1.0 / 16, 0xff461768},
        {"below 0 takes the bottom", &SequentialColour, -3.0, 0xff440154},
        {"above 1 takes the top", &SequentialColour, 7.5, 0xfffde725},
        {"NaN takes the bottom", &SequentialColour, kNaN, 0xff440154},
        {"diverging bottom: blue", &DivergingColour, 0.0, 0xff2166ac},
        {"diverging middle: white", &DivergingColour, 0.5, 0xfff7f7f7},
        {"diverging top: red", &DivergingColour, 1.0, 0xffb2182b},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Colour(c.T), c.Expected) << c.Rule << std::hex << " got " << c.Colour(c.T);
}

TEST(MapColours, DosesAndFiguresArePlacedOnTheirScale) {
    EXPECT_EQ(DoseColour(4.0, 8.0), SequentialColour(0.5));
    EXPECT_EQ(DoseColour(30.0, 8.0), SequentialColour(1.0)) << "a dose above the top takes the top colour";
    EXPECT_EQ(FieldColour(0.0, 25.0), DivergingColour(0.5)) << "0 is the middle";
    EXPECT_EQ(FieldColour(-25.0, 25.0), DivergingColour(0.0));
    // A field runs from -top to top, so its place is (value + top) / (2 * top): here 37.5 / 50 =
    // 0.75.
    EXPECT_EQ(FieldColour(12.5, 25.0), DivergingColour(0.75));
    // The stops are what the legend's gradient is drawn from.
    ASSERT_EQ(SequentialStops().size(), 9u);
    ASSERT_EQ(DivergingStops().size(), 7u);
    // Setting the alpha byte makes a stop comparable with a colour, which is fully opaque.
    EXPECT_EQ(SequentialStops().front() | 0xff000000, SequentialColour(0.0));
    // With seven stops, index 3 is the middle one and belongs to 0.5.
    EXPECT_EQ(DivergingStops()[3] | 0xff000000, DivergingColour(0.5));
}

TEST(MapCells, EachValueFallsInOneClass) {
    struct Case {
        const char* Rule;
        float Dose;
        bool FileFound;
        CellClass Expected;
    };
    // Only a finite value above 0 is a dose. NaN fails a test for > 0 by itself, but infinity
    // passes it and needs a check of its own. A missing year file outranks the value, even a good
    // one.
    const Case cases[] = {
        {"a dose > 0 is a dose", 3.5f, true, CellClass::Dose},
        {"the smallest float > 0 is a dose", std::numeric_limits<float>::denorm_min(), true, CellClass::Dose},
        {"0 (polar night) is no dose", 0.0f, true, CellClass::NoDose},
        {"-0 is no dose", -0.0f, true, CellClass::NoDose},
        {"a negative value is no dose", -1.0f, true, CellClass::NoDose},
        {"NaN is no dose", kNaNf, true, CellClass::NoDose},
        {"infinity is no dose", kInff, true, CellClass::NoDose},
        {"without the year file a dose is no year file", 3.5f, false, CellClass::NoYearFile},
        {"without the year file 0 is no year file", 0.0f, false, CellClass::NoYearFile},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassOfDose(c.Dose, c.FileFound), c.Expected) << c.Rule;
    // The third argument marks a polar night; left out, the same 0 is NoDose, as in the table. It
    // changes the class only where the file was found and the value is no dose.
    EXPECT_EQ(ClassOfDose(0.0f, true, true), CellClass::PolarNight) << "no dose in a night: a dose of 0";
    EXPECT_EQ(ClassOfDose(-1.0f, true, true), CellClass::PolarNight);
    EXPECT_EQ(ClassOfDose(0.02f, true, true), CellClass::Dose) << "a dose is a dose, night or not";
    EXPECT_EQ(ClassOfDose(0.0f, false, true), CellClass::NoYearFile) << "without the file nothing is known";
    // Unlike a dose, a figure may be negative or 0, so being finite is all that counts.
    EXPECT_EQ(ClassOfFigure(-4.2), CellClass::Dose) << "a fall is a figure";
    EXPECT_EQ(ClassOfFigure(0.0), CellClass::Dose) << "no change is a figure";
    EXPECT_EQ(ClassOfFigure(kNaN), CellClass::NoDose);
    EXPECT_EQ(ClassOfFigure(-kInf), CellClass::NoDose);
}

TEST(MapScaleTop, TheTopIsTheNextMultipleOfARoundStepAboveTheLargestDose) {
    struct Case {
        const char* Rule;
        double Largest;
        double Top;
    };
    // The tops agree with taking RoundStep of a tenth of the largest value and going up to the
    // next multiple: 12.1 gives 1.21, a step of 2 and so 14. A tiny excess must be forgiven: 0.3f
    // widened to double is about 0.30000001, and strict rounding up would pass over 0.3.
    const Case cases[] = {
        {"a day of the south: the next whole number, not 10", 5.92, 6.0},
        {"another such day", 6.81, 7.0},
        {"the sample set's largest dose", 7.17, 8.0},
        {"a whole number is its own top", 6.0, 6.0},
        {"12 on steps of 2", 12.0, 12.0},
        {"12.1 on steps of 2", 12.1, 14.0},
        {"steps of 0.5 below 5", 4.2, 4.5},
        {"steps of 0.25 near 2", 2.1, 2.25},
        {"steps of 5 near 25", 25.2, 30.0},
        {"steps of 10 near 92", 92.0, 100.0},
        {"a small top", 0.31, 0.35},
        {"a hair above a multiple is that multiple", 2.5 + 1e-12, 2.5},
        {"a float dose of 0.3 is 0.3", static_cast<double>(0.3f), 0.3},
        {"no dose gives 1", 0.0, 1.0},
        {"a negative gives 1", -3.0, 1.0},
        {"NaN gives 1", kNaN, 1.0},
        {"infinity gives 1", kInf, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FittedTop(c.Largest), c.Top) << c.Rule;
        // Cases that fall back to 1 have no bounds to check. Written as !(x > 0), the test catches
        // NaN too, for which x <= 0 would be false.
        if (!(c.Largest > 0) || !std::isfinite(c.Largest)) continue;
        // The top may lie up to a millionth below the largest value, which leaves room for the
        // excess forgiven above.
        EXPECT_GE(FittedTop(c.Largest), c.Largest * (1 - 1e-6)) << c.Rule << ": at or above";
        // The widest gap in the table is 25.2 going up to 30, about 1.19 times as much.
        EXPECT_LE(FittedTop(c.Largest), c.Largest * 1.2) << c.Rule << ": within a fifth above";
    }
    // The day's largest dose comes first, then the year's. Day fits 5.92 to 6, Year fits 12.1 to
    // 14, and DataSet uses neither.
    EXPECT_DOUBLE_EQ(ScaleTopOf(MapScale::DataSet, 5.92, 12.0), kDataSetScaleTop);
    EXPECT_DOUBLE_EQ(ScaleTopOf(MapScale::DataSet, 30.0, 30.0), 8.0) << "the same for every day";
    EXPECT_DOUBLE_EQ(ScaleTopOf(MapScale::Year, 5.92, 12.1), 14.0);
    EXPECT_DOUBLE_EQ(ScaleTopOf(MapScale::Day, 5.92, 12.1), 6.0);
}

TEST(MapScaleTop, AFieldsScaleIsFittedToItsLargestMagnitudeOrFixedByItsKind) {
    struct Case {
        const char* Rule;
        FieldScale Scale;
        FieldKind Kind;
        double Largest;
        double Top;
    };
    // Fitted rounds as for doses and passes over the kind: 0.59 gives steps of 0.1 and a top of
    // 0.6. Fixed goes by the kind alone, so 400 still gets the trend top of 50.
    const Case cases[] = {
        {"trends up to 25.2 per decade: -30..30", FieldScale::Fitted, FieldKind::Trend, 25.2, 30.0},
        {"changes up to 92: -100..100", FieldScale::Fitted, FieldKind::Change, 92.0, 100.0},
        {"small trends get a small scale", FieldScale::Fitted, FieldKind::Trend, 0.59, 0.6},
        {"no value at all: -1..1", FieldScale::Fitted, FieldKind::Change, 0.0, 1.0},
        {"a fixed trend scale whatever the field", FieldScale::Fixed, FieldKind::Trend, 0.59, kTrendScaleTop},
        {"a fixed trend scale cuts off larger trends", FieldScale::Fixed, FieldKind::Trend, 400.0, 50.0},
        {"a fixed change scale", FieldScale::Fixed, FieldKind::Change, 1.5, kChangeScaleTop},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(FieldTopOf(c.Scale, c.Kind, c.Largest), c.Top) << c.Rule;
    EXPECT_DOUBLE_EQ(kChangeScaleTop, 100.0);
}

TEST(MapScaleTop, RoundStepsAndTheDecimalsTheirLabelsNeed) {
    struct Case {
        double Rough;
        double Step;
        int Decimals;
    };
    // A rough step goes up to the next of 1, 2, 2.5, 5 or 10 times a power of ten: 2.1 becomes
    // 2.5, but 2.52 is already past it and becomes 5. The decimals are those needed to write the
    // step exactly, so 2.5 takes one and 0.25 two.
    const Case cases[] = {{0.592, 1.0, 0}, {1.2, 2.0, 0},   {2.1, 2.5, 1},   {2.52, 5.0, 0},    {7.0, 10.0, 0},
                          {21.0, 25.0, 0}, {0.21, 0.25, 2}, {0.04, 0.05, 2}, {0.003, 0.005, 3}, {3000, 5000, 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundStep(c.Rough), c.Step) << c.Rough;
        EXPECT_EQ(StepDecimals(c.Step), c.Decimals) << c.Step;
    }
}

TEST(MapScaleTop, TheYearsLargestDosePassesOverNaNAndInfinity) {
    const float max = std::numeric_limits<float>::max();
    struct Case {
        const char* Rule;
        std::vector<float> Doses;
        float Largest;
    };
    // A list with no positive finite dose gives 0, which FittedTop in turn makes a top of 1.
    const Case cases[] = {
        {"the largest of the valid doses", {1.5f, 12.0f, 0.0f, 3.0f}, 12.0f},
        {"infinity is no top", {1.5f, kInff, 2.0f}, 2.0f},
        {"NaN is no top", {kNaNf, 1.5f, kNaNf}, 1.5f},
        {"the largest finite float is a top", {1.5f, max}, max},
        {"negatives and -infinity give 0", {-1.0f, -kInff}, 0.0f},
        {"no dose at all gives 0", {}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(LargestFiniteDose(c.Doses), c.Largest) << c.Rule;
}

// Reduces ticks to their values for comparison with a plain list; the places along the bar are
// checked apart from them.
std::vector<double> ValuesOf(const BarTicks& ticks) {
    std::vector<double> values;
    for (const BarTick& t : ticks.Ticks) values.push_back(t.Value);
    return values;
}

TEST(MapBarTicks, RoundStepsFromTheBottomToTheTop) {
    struct Case {
        const char* Rule;
        BarTicks Ticks;
        std::vector<double> Values;
        int Decimals;
    };
    // Dose steps agree with RoundStep of a fifth of the top: 8 gives 1.6 and so 2, while 12.5
    // gives exactly 2.5. A field has ticks at both ends, their halves and 0, so its decimals
    // depend on the half: 25 needs one for 12.5. A top that is 0, NaN or infinite gives an empty
    // list.
    const Case cases[] = {
        {"0..8 in steps of 2", DoseTicks(8.0), {0, 2, 4, 6, 8}, 0},
        {"0..20 in steps of 5", DoseTicks(20.0), {0, 5, 10, 15, 20}, 0},
        {"0..2.5 in steps of 0.5", DoseTicks(2.5), {0, 0.5, 1, 1.5, 2, 2.5}, 1},
        {"0..0.05 in steps of 0.01", DoseTicks(0.05), {0, 0.01, 0.02, 0.03, 0.04, 0.05}, 2},
        {"a field: both ends, their halves and 0", FieldTicks(30.0), {-30, -15, 0, 15, 30}, 0},
        {"a half of 12.5 is labelled with its decimal", FieldTicks(25.0), {-25, -12.5, 0, 12.5, 25}, 1},
        {"steps of 2.5 are labelled with their decimal, not 3 and 8", DoseTicks(12.5), {0, 2.5, 5, 7.5, 10, 12.5}, 1},
        {"a field of 1: halves with a decimal", FieldTicks(1.0), {-1, -0.5, 0, 0.5, 1}, 1},
        {"no tick for a top of 0", DoseTicks(0.0), {}, 0},
        {"no tick for a NaN top", FieldTicks(kNaN), {}, 0},
        {"no tick for an infinite top", DoseTicks(kInf), {}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<double> values = ValuesOf(c.Ticks);
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // one count.
        ASSERT_EQ(values.size(), c.Values.size()) << c.Rule;
        // Multiples of a step such as 0.01 are not exact in binary, hence the small tolerance.
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.Values[i], 1e-12) << c.Rule;
        EXPECT_EQ(c.Ticks.Decimals, c.Decimals) << c.Rule;
        // Calling front or back on an empty vector is undefined, so the cases without ticks end
        // here.
        if (values.empty()) continue;
        EXPECT_DOUBLE_EQ(c.Ticks.Ticks.front().Place, 0.0) << c.Rule << ": the first tick at the bottom";
        EXPECT_NEAR(c.Ticks.Ticks.back().Place, 1.0, 1e-12) << c.Rule << ": the last at the top";
    }
    // An uneven top: the last tick below it, placed in proportion.
    const BarTicks uneven = DoseTicks(7.0);
    // A fifth of 7 is 1.4, which makes the step 2. The next tick, 8, would lie above the top and
    // is left out, so the last one stands at 6/7 of the bar and not at its end.
    EXPECT_EQ(ValuesOf(uneven), (std::vector<double>{0, 2, 4, 6}));
    EXPECT_DOUBLE_EQ(uneven.Ticks.back().Place, 6.0 / 7.0);
}

}  // namespace
}  // namespace cie
