// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number text for captions and files. Never depends on the locale.
#include <cstdint>
#include <string>

namespace cie {

// x in fixed point with `decimals` digits after a point. Rounds to nearest on
// the exact binary value, a tie going away from zero (0.015625 at 5 decimals
// gives "0.01563", where printf gives "0.01562"). A minus sign whenever the
// sign bit is set, so -0.000001 gives "-0.00000". No blanks, never cut.
std::string FormatFixed(double x, int decimals);

// The run-time library's "real in w characters with d decimals": FormatFixed
// right-justified with blanks in a field of `width`, never cut.
std::string FixedField(double x, int width, int decimals);

// The run-time library's "integer in w characters": plain decimal text
// right-justified with blanks, never cut (width 0 gives the plain text).
std::string IntField(std::int64_t value, int width);

// A dose as the table and the files show it: 5 decimals, no leading blanks.
// 0 gives "0.00000", -9999 gives "-9999.00000". Floats widen exactly.
std::string FormatDose(double x);

// FormatDose right-justified with blanks in exactly `width` characters, cut
// to its first `width` when longer (PadLeft's rule): a cell of the table
// and of the exports' fixed-width columns.
std::string DoseCell(double x, int width);

// A coordinate in degrees as the captions, file names and first lines name
// it: to the millionth at most, without trailing zeros, so the year files'
// whole degrees read as before (50 gives "50", -5 "-5", 50.125 "50.125",
// -0.0 "0").
std::string DegreesText(double degrees);

}  // namespace cie
