// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A span of years, both ends included: what every command over several
// years covers, from the spin controls, --years or a typed "Y1-Y2".
#include <cstdint>

#include "engine/year_grid.h"

namespace cie {

struct YearSpan {
    std::int32_t First = 0;
    std::int32_t Last = 0;
    bool operator==(const YearSpan&) const = default;
};

// The years the data set covers.
inline constexpr YearSpan kDataYears{kFirstDataYear, kLastDataYear};

inline bool Covers(YearSpan span, std::int64_t year) { return year >= span.First && year <= span.Last; }

}  // namespace cie
