// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of a spin control's edit text, apart from any widget: what a
// text reads as, what may be typed, what a step and losing the focus do.
#include <optional>
#include <string_view>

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

}  // namespace cie
