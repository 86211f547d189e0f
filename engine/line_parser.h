// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Taking one line of a year file apart: year, month, day, latitude, then 61
// doses for longitudes -25..35, stored into a year grid.
//
// The rules are those of cutting the front of the line at the first " " or
// "  " found anywhere in it, which on irregular spacing reads fields twice
// or skips them. Regular lines take a single cursor walk instead (its doses
// in vector registers where `path` allows); it gives the same result and
// falls back to the cut rules at the first irregularity.
// Lines whose month, day or latitude lies outside the grid set the cursor
// but store nothing (their doses are not read).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cpu_path.h"
#include "engine/parse_cursor.h"
#include "engine/year_grid.h"

namespace cie {

// The whole rule set, for a line as the reader hands it on: the fast walk
// (its doses in vector registers where `path` allows), else the cut rules on
// the line without its lone CRs, which are neither line ends nor part of the
// line (`scratch` receives that copy). Throws FloatingPointOverflow() on a
// dose beyond a float (earlier doses stay stored) or a latitude beyond a
// double.
void ParseLine(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch, CpuPath path);

// The year, month and day text of the line parsed last ("1960 1 1 "), kept
// by a caller that parses the lines of a file in order: a line that begins
// with the same text parses only its latitude.
struct HeaderMemo {
    char Text[24];
    std::size_t Size = 0;            // 0: none
    std::uint64_t Mask[2] = {0, 0};  // of the first 16 bytes of Text, the Size that count
    std::int32_t Year = 0, Month = 0, Day = 0;
};

// ParseLine for reads that need one latitude only: every effect on the
// cursor and every error is that of ParseLine, but lines of other latitudes
// store nothing. `mayOverflow` false promises that the line holds no 'e'/'E'
// and no 39 bytes in a row in 0x21..0x7F (the shortest number beyond a float
// without an exponent), as the reader's scan tells. Returns false when the
// line stored doses at another latitude (taking the full rules for its error).
bool ParseLineAtLatitude(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                         std::int32_t lat, CpuPath path, bool mayOverflow, HeaderMemo& memo);

// The cut rules alone, step by step, for a line without CRs: ParseLine's
// way with any line the fast walk does not take, and the reference the
// tests hold the fast walk to. On return `line` holds the unread rest.
void ParseLineByCuts(std::string_view& line, ParseCursor& cursor, YearGridArray& grid);

}  // namespace cie
