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
#include <string_view>

#include "engine/cpu_path.h"
#include "engine/parse_cursor.h"
#include "engine/year_grid.h"

namespace cie {

// The whole rule set: tries the fast walk, else the cut rules. `Line` must
// hold no CR; on return it holds the unread rest. Throws
// FloatingPointOverflow() on a dose beyond a float (earlier doses stay stored)
// or a latitude beyond a double.
void ParseDataLine(std::string_view& Line, ParseCursor& cursor, YearGridArray& grid, CpuPath path = DefaultCpuPath());

// The cut rules alone, step by step; the reference the fast walk must match.
void ParseDataLineByCuts(std::string_view& Line, ParseCursor& cursor, YearGridArray& grid);

// The fast walk: returns false, having changed nothing but possibly stored
// some leading doses exactly as the cut rules store them, when the line is
// not regular. Accepts any bytes; a CR anywhere but after the last dose's
// blank makes it irregular.
bool TryParseRegularLine(std::string_view line, ParseCursor& cursor, YearGridArray& grid,
                         CpuPath path = DefaultCpuPath());

// For reads that need one latitude only: every effect on the cursor and every
// error is that of ParseDataLine, but lines of other latitudes store nothing.
// `line` may hold lone CRs; `scratch` receives the line without them if the
// cut rules are needed. The latitude parse returns false when the line
// stored doses at another latitude (taking the full rules for its error).
void ParseRawLine(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                  CpuPath path = DefaultCpuPath());
bool ParseRawLineForLatitude(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                             std::int32_t lat, CpuPath path = DefaultCpuPath());
// The year, month and day text of the line parsed last ("1960 1 1 "), kept
// by a caller that parses the lines of a file in order: a line that begins
// with the same text parses only its latitude.
struct HeaderMemo {
    char Text[24];
    std::size_t Size = 0;            // 0: none
    std::uint64_t Mask[2] = {0, 0};  // of the first 16 bytes of Text, the Size that count
    std::int32_t Year = 0, Month = 0, Day = 0;
};

// The same for a caller that has scanned the line already: `mayOverflow`
// false promises that it holds no 'e'/'E' and no 39 bytes in a row in
// 0x21..0x7F (the shortest number beyond a float without an exponent).
bool ParseRawLineForLatitude(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                             std::int32_t lat, CpuPath path, bool mayOverflow, HeaderMemo& memo);

}  // namespace cie
