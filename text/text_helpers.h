// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text helpers shared by the reader, the viewer and the exports.
#include <cstdint>
#include <string>
#include <string_view>

namespace cie {

// Exactly `width` characters (width is capped at 255): s right-justified and
// filled on the left with `fill`, or its first `width` characters when longer.
std::string PadLeft(std::string_view s, int width, char fill);

// The first run of characters other than the blank (32), leading blanks
// skipped. Only the blank separates: a tab is part of the word.
std::string_view FirstWord(std::string_view s);

// The 32-bit integer written in s: leading blanks, an optional sign, then
// decimal digits, or hex digits after "$", "x" or "0x" (x in either case),
// making up the whole rest. Anything else, or a decimal value outside the
// 32-bit range, gives 0. Hex takes up to 8 digits and wraps like a 32-bit word.
std::int32_t TextToInt(std::string_view s);

// s as a 64-bit real, point as decimal separator in every locale. A bare
// point is repaired first (".5", "-.5", "5."); then leading blanks, an
// optional sign, digits, an optional point with digits, an optional exponent
// must make up the whole rest. Malformed gives 0; underflow gives 0 with the
// sign; a value beyond the range of a double throws FloatingPointOverflow().
double TextToReal(std::string_view s);

}  // namespace cie
