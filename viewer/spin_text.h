// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of a spin control's edit text, apart from any widget: what a
// text reads as, what may be typed, what a step and losing the focus do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/spin_controls.h"

namespace cie {

// The whole number written in a spin control's text: an optional "+" or "-"
// and decimal digits making up the whole text, within 32 bits. Anything else
// ("", "-", "1.5", "4-2", "99999999999") reads as `minimum`. Not held to any
// range: "99" is 99.
int SpinTextValue(std::string_view text, int minimum);

// The same number, or nothing when the text is not one yet ("", "-", "+",
// "1.", "99999999999"): while the user types, only a number changes anything.
std::optional<int> SpinTextNumber(std::string_view text);

// Whether `text` may stand in the edit field while the user types: digits,
// "+", "-" and the decimal separator only, in any order, empty included.
bool IsSpinTypingText(std::string_view text, std::string_view decimalSeparator);

// The value one step up (direction > 0) or down (direction < 0) from
// `value`, held within the range, whatever `value` was.
int SteppedSpinValue(int value, int direction, SpinRange range);

// What losing the focus makes of `value`: the nearer bound when it lies
// outside the range, nothing (the text stays as typed) when inside.
std::optional<int> CorrectedSpinValue(int value, SpinRange range);

// The latitude and longitude fields on a grid of its own hold a row or a
// column of the grid and show its centre's degrees (text/number_format.h
// DegreesText). Their text is still the truth:

// The degrees a text writes: an optional sign, digits and at most one
// decimal point ("." or `decimalSeparator`); nothing for any other text
// ("", "-", "5.", "1.2.3").
std::optional<double> SpinTextDegrees(std::string_view text, std::string_view decimalSeparator);

// The index of the centre (ascending, not empty) a text names: the nearest
// one to its degrees while they lie within half a spacing of the first and
// last centres; -1 below, centres.size() above (out of range, so the
// commands wait, as for a whole number typed outside); 0 for a text that is
// no number yet, as a whole-number field reads such a text as its minimum.
int CentreIndexOfText(std::string_view text, std::string_view decimalSeparator, const std::vector<double>& centres);

// What losing the focus writes for a text: the centre of the cell it names,
// or of the nearer end cell for degrees outside; nothing for a text that is
// no number.
std::optional<std::string> CorrectedCentreText(std::string_view text, std::string_view decimalSeparator,
                                               const std::vector<double>& centres);

}  // namespace cie
