#pragma once
// The spin controls' ranges and start values, shared by the window, the
// command line and the commands' guards.
#include "viewer/view.h"

namespace cie {

struct SpinRange {
    int minimum, maximum, start;
};

constexpr SpinRange RangeOf(Spin spin) {
    switch (spin) {
        case Spin::SEDfrom: return {1, 31, 1};
        case Spin::SEMfrom: return {1, 12, 1};
        case Spin::SERfrom: return {1958, 2002, 1958};
        case Spin::SEDto: return {1, 31, 31};
        case Spin::SEMto: return {1, 12, 12};
        case Spin::SERto: return {1958, 2002, 2002};
        case Spin::SElat: return {31, 80, 50};
        case Spin::SElon: return {-25, 35, 0};
    }
    return {0, 0, 0};
}

constexpr bool InRange(Spin spin, int value) { return value >= RangeOf(spin).minimum && value <= RangeOf(spin).maximum; }

// The value brought to the nearer bound, as the control does on losing focus.
constexpr int ClampToRange(Spin spin, int value) {
    return value < RangeOf(spin).minimum ? RangeOf(spin).minimum : value > RangeOf(spin).maximum ? RangeOf(spin).maximum : value;
}

}  // namespace cie
