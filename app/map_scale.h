// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map's colour scales and what a cell shows, as plain arithmetic on
// doses and figures: no Qt, so the rules are tested without a display.
// A colour is a 32-bit 0xAARRGGBB value, the widget's QRgb.
#include <cstdint>
#include <span>
#include <vector>

namespace cie {

using MapColour = std::uint32_t;  // 0xAARRGGBB

// What a map cell shows.
enum class CellClass {
    Dose,        // a dose > 0 (or a field's figure), coloured by the scale
    NoDose,      // a stored 0, a negative or a non-finite value
    NoYearFile,  // the year's file was not found
    PolarNight,  // no dose, where the other years hold none that day either: a dose of 0, not missing data
};

// The colour scale's range, chosen in the combo box "MapScale".
enum class MapScale {
    DataSet,  // 0..kDataSetScaleTop, the same for every day (default)
    Year,     // 0..the fitted top of the year's largest dose (FittedTop)
    Day,      // 0..the fitted top of the day's largest dose
};

// kJ/m2. Above the largest daily dose of the climatology (about 7 kJ/m2 at
// 31 N in June, 7.17 in the sample set), so no ordinary day is cut off and
// every day is drawn on the same scale; a larger dose takes the top colour.
inline constexpr double kDataSetScaleTop = 8.0;

// The fills of the two classes without a dose, off both scales: light grey
// for no dose, white hatched in grey for no year file. Their alpha byte is
// 0; only the colour is drawn.
inline constexpr MapColour kNoDoseFill = 0xc8c8c8;
inline constexpr MapColour kNoFileFill = 0xffffff;
inline constexpr MapColour kNoFileHatch = 0x8c8c8c;

// The stops of the scales, lowest first, evenly spaced: sequential from dark
// violet to yellow (perceptually uniform, readable for most colour-blind
// eyes); diverging from blue through white (the middle stop) to red.
std::span<const MapColour> SequentialStops();
std::span<const MapColour> DivergingStops();

// The opaque colour at t between the stops (t clamped to 0..1, NaN taken as
// 0), each channel mixed linearly and rounded.
MapColour SequentialColour(double t);
MapColour DivergingColour(double t);
// A dose on the scale 0..top; a field's figure on -top..top (0 is white).
// `top` > 0.
MapColour DoseColour(double dose, double top);
MapColour FieldColour(double value, double top);

// A dose of the year's grid: NoYearFile without the year's file, else Dose
// when it is > 0 and finite, else NoDose.
CellClass ClassOfDose(float dose, bool yearFileFound, bool polarNight = false);
// A field's figure: any finite value is one (a fall is as much a value as a
// rise); NaN and infinities are none.
CellClass ClassOfFigure(double value);

// The smallest of 1, 2, 2.5, 5 and 10 times a power of ten that is >= `rough`
// (to within 1e-9 of it): the step of a scale or an axis. `rough` > 0 and
// finite.
double RoundStep(double rough);
// The decimals a label needs to show multiples of `step` exactly (0..3):
// 2.5 needs one, 0.25 two, 25 none.
int StepDecimals(double step);

// The top of a scale fitted to `x`: the smallest multiple at or above x
// (to within a millionth of a step, as a float dose is) of the round step at or above a tenth of x, so the
// top lies within a fifth of x above it (5.92 -> 6, 6.81 -> 7, 12 -> 12,
// 25.2 -> 30, 92 -> 100); 1 when x is not a positive finite number.
double FittedTop(double x);
// The top of the dose scale, kJ/m2: kDataSetScaleTop, or the fitted top of
// the year's or the day's largest dose.
double ScaleTopOf(MapScale scale, double dayTop, double yearTop);

// What a map of one figure per cell shows; each kind has a fixed scale of
// its own, wide enough for the climatology's fields, so that maps of
// different spans can be set side by side.
enum class FieldKind {
    Trend,   // the trend of the annual sum, kJ/m2 per decade
    Change,  // the change of the mean annual sum between two periods, kJ/m2
};
inline constexpr double kTrendScaleTop = 50.0;    // kJ/m2 per decade
inline constexpr double kChangeScaleTop = 100.0;  // kJ/m2

// The range of a field's scale, chosen in the combo box "FieldScale".
enum class FieldScale {
    Fitted,  // -t..t, t the fitted top of the largest magnitude (default)
    Fixed,   // -t..t, t the kind's fixed top
};
double FixedFieldTop(FieldKind kind);
// The top t of the field's scale -t..t: symmetric about 0.
double FieldTopOf(FieldScale scale, FieldKind kind, double largestMagnitude);
// The largest finite dose of `doses`; 0 when none is above 0. NaN and
// infinities are passed over.
float LargestFiniteDose(std::span<const float> doses);

// A labelled tick of a colour bar: its value and its place on the bar, 0 at
// the bottom and 1 at the top.
struct BarTick {
    double Value = 0;
    double Place = 0;
};
struct BarTicks {
    std::vector<BarTick> Ticks;  // from the bottom up
    int Decimals = 0;            // of the labels, as the step needs
};
// The dose bar 0..top: a step of 1, 2, 2.5 or 5 times a power of ten, about
// five steps. The field bar -top..top: both ends, their halves and 0. The
// labels have the decimals their values need (at most 3). No tick for a
// `top` that is not a positive finite number.
BarTicks DoseTicks(double top);
BarTicks FieldTicks(double top);

}  // namespace cie
