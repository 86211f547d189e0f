// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain spellings of rules the reader applies in faster ways, for tests to
// hold those ways to.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cpu_path.h"
#include "engine/parse_cursor.h"
#include "engine/year_grid.h"

namespace cie::test {

// Whether the text could hide a number beyond a float: an 'e' or 'E', or 39
// bytes in a row without a blank (the shortest such number without an
// exponent), a byte at a time.
bool MayHoldHugeNumber(std::string_view text);

// The one-latitude parse of a line read on its own (no line before it):
// ParseLineAtLatitude told by MayHoldHugeNumber whether the line may overflow.
bool ParseLineAtLatitudeAlone(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                              std::int32_t lat, CpuPath path);

}  // namespace cie::test
