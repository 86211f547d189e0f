// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/reference_line_rules.h"

#include "engine/line_parser.h"

namespace cie::test {

// Looks at a line byte by byte and passes the answer, with a HeaderMemo made new for each call, to
// ParseLineAtLatitude, so nothing carries over from an earlier line.
bool MayHoldHugeNumber(std::string_view text) {
    int run = 0;
    for (char c : text) {
        // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65), so one comparison covers both.
        if ((c | 0x20) == 'e') return true;
        run = c == ' ' ? 0 : run + 1;
        if (run >= 39) return true;
    }
    return false;
}

bool ParseLineAtLatitudeAlone(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                              std::int32_t lat, CpuPath path) {
    HeaderMemo memo;
    return ParseLineAtLatitude(line, cursor, grid, scratch, lat, path, MayHoldHugeNumber(line), memo);
}

}  // namespace cie::test
