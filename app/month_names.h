// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// English month names for titles and axes: fixed texts, never the locale's,
// so pictures read the same on every machine.
#include <array>

namespace cie {

inline constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
inline constexpr std::array<const char*, 12> kMonthShortNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace cie
