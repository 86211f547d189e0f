// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of the year-file line parsed last.
#include <cstdint>

#include "text/calendar.h"

namespace cie {

// All 0 at start; every parsed line writes the first four.
struct ParseCursor {
    std::uint16_t CurYear = 0;
    std::uint16_t CurMonth = 0;
    std::uint16_t CurDay = 0;
    std::uint16_t DaysInMonth = 0;
    std::int32_t CurLat = 0;
};

// DaysInMonth from CurMonth and CurYear by the year files' calendar; any
// other month than 1..12 leaves DaysInMonth as it was.
inline void SetDaysInMonth(ParseCursor& cursor) {
    if (cursor.CurMonth >= 1 && cursor.CurMonth <= 12)
        cursor.DaysInMonth = static_cast<std::uint16_t>(DataDaysInMonth(cursor.CurYear, cursor.CurMonth));
}

}  // namespace cie
