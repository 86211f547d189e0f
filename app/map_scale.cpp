// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace cie {

namespace {

// Turns doses and field figures into map colours, cell classes, scale tops and bar ticks. A value
// is divided by the top of its scale, and ColourAt blends the two stops around the resulting
// position. A top is either fixed or fitted by rounding up to a multiple of a RoundStep step,
// which also spaces the dose bar's ticks. Nothing here keeps state between calls.
constexpr std::array<MapColour, 9> kSequential = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                                  0x28ae80, 0x5ec962, 0xaadc32, 0xfde725};
constexpr std::array<MapColour, 7> kDiverging = {0x2166ac, 0x67a9cf, 0xd1e5f0, 0xf7f7f7, 0xfddbc7, 0xef8a62, 0xb2182b};

int Channel(MapColour c, int shift) { return static_cast<int>((c >> shift) & 0xffu); }

MapColour Opaque(int red, int green, int blue) {
    return 0xff000000u | (static_cast<MapColour>(red & 0xff) << 16) | (static_cast<MapColour>(green & 0xff) << 8) |
           static_cast<MapColour>(blue & 0xff);
}

// Needs at least two stops, since n - 2 is unsigned. NaN is caught first because clamp would pass
// it on to the integer cast.
MapColour ColourAt(std::span<const MapColour> stops, double t) {
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    const std::size_t n = stops.size();
    const double pos = t * static_cast<double>(n - 1);
    // The cap keeps stops[i + 1] in range at t = 1: with nine stops pos is 8, i stays 7 and f is
    // 1, giving the last stop exactly.
    const auto i = std::min(static_cast<std::size_t>(pos), n - 2);
    const double f = pos - static_cast<double>(i);
    const MapColour a = stops[i];
    const MapColour b = stops[i + 1];
    const auto mix = [&](int shift) {
        const int from = Channel(a, shift), to = Channel(b, shift);
        return static_cast<int>(std::lround(from + (to - from) * f));
    };
    return Opaque(mix(16), mix(8), mix(0));
}

bool IsWhole(double v) { return std::abs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::abs(v)); }

// The decimals that show every tick's value exactly, at most 3.
int DecimalsOf(const std::vector<BarTick>& ticks) {
    int decimals = 0;
    // The count carries over from tick to tick and only grows, so 0, 2.5 and 5 all get one
    // decimal.
    for (const BarTick& tick : ticks)
        while (decimals < 3 && !IsWhole(tick.Value * std::pow(10.0, decimals))) ++decimals;
    return decimals;
}

BarTicks TicksFrom(double bottom, double top, double step) {
    BarTicks ticks;
    // A step of 0 or an infinite top would keep the loop below from ending.
    if (!(step > 0) || !std::isfinite(top)) return ticks;
    // Each value is computed from k, so rounding errors don't add up; the small slack keeps the
    // tick at the top itself.
    for (int k = 0; bottom + k * step <= top + std::abs(top) * 1e-9; ++k) {
        const double value = bottom + k * step;
        ticks.Ticks.push_back({value, (value - bottom) / (top - bottom)});
    }
    ticks.Decimals = DecimalsOf(ticks.Ticks);
    return ticks;
}

}  // namespace

std::span<const MapColour> SequentialStops() { return kSequential; }
std::span<const MapColour> DivergingStops() { return kDiverging; }

MapColour SequentialColour(double t) { return ColourAt(kSequential, t); }
MapColour DivergingColour(double t) { return ColourAt(kDiverging, t); }
MapColour DoseColour(double dose, double top) { return SequentialColour(dose / top); }
// Maps -top..top onto 0..1, so 0 lands at 0.5, the middle stop.
MapColour FieldColour(double value, double top) { return DivergingColour((value / top + 1.0) / 2.0); }

// A missing file outranks everything, and a positive finite dose outranks the polar night flag.
CellClass ClassOfDose(float dose, bool yearFileFound, bool polarNight) {
    if (!yearFileFound) return CellClass::NoYearFile;
    if (std::isfinite(dose) && dose > 0) return CellClass::Dose;
    return polarNight ? CellClass::PolarNight : CellClass::NoDose;
}

CellClass ClassOfFigure(double value) { return std::isfinite(value) ? CellClass::Dose : CellClass::NoDose; }

// For 0.592 the base is 0.1; even 0.5 is too small, so the result is 1.
double RoundStep(double rough) {
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * base >= rough * (1 - 1e-9)) return m * base;
    return 10 * base;
}

int StepDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;
    return DecimalsOf({{step, 0}});
}

double FittedTop(double x) {
    if (!(x > 0) || !std::isfinite(x)) return 1.0;
    // For 25.2 the step at or above 2.52 is 5, and 5.04 steps round up to 6, giving 30.
    const double step = RoundStep(x / 10);
    // A dose read as a float is a hair off its decimal: 0.3f is 6.0000002 steps of 0.05.
    return std::ceil(x / step - 1e-6) * step;
}

double ScaleTopOf(MapScale scale, double dayTop, double yearTop) {
    switch (scale) {
        case MapScale::DataSet: return kDataSetScaleTop;
        case MapScale::Year: return FittedTop(yearTop);
        case MapScale::Day: return FittedTop(dayTop);
    }
    return kDataSetScaleTop;
}

double FixedFieldTop(FieldKind kind) { return kind == FieldKind::Trend ? kTrendScaleTop : kChangeScaleTop; }

double FieldTopOf(FieldScale scale, FieldKind kind, double largestMagnitude) {
    return scale == FieldScale::Fixed ? FixedFieldTop(kind) : FittedTop(largestMagnitude);
}

float LargestFiniteDose(std::span<const float> doses) {
    // NaN and infinity select 0, which the compiler turns into vector code
    // over the whole block.
    float top = 0;
    // Negative infinity passes the comparison but loses to the starting 0.
    for (const float v : doses) top = std::max(top, v <= std::numeric_limits<float>::max() ? v : 0.0f);
    return top;
}

BarTicks DoseTicks(double top) {
    if (!(top > 0) || !std::isfinite(top)) return {};
    // A top of 7 gives step 2 and ticks 0, 2, 4, 6, with none at 7.
    return TicksFrom(0.0, top, RoundStep(top / 5));
}

BarTicks FieldTicks(double top) {
    if (!(top > 0) || !std::isfinite(top)) return {};
    return TicksFrom(-top, top, top / 2);
}

}  // namespace cie
