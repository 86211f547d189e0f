// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rendering one year of doses as a year file: one CR LF line per day and
// latitude, "Y M D LAT" then 61 doses each behind two blanks.
#include <cstdint>
#include <string>

namespace cie::gendata {

// Writes a dose rounded to 1e-4: four decimals, or three when the fourth
// would be a zero (so 0 reads "0.000"). Returns the end of the written text;
// needs room for 8 characters (doses are kept below 1000).
char* FormatDose(char* out, double dose);

// The complete file text of `year`.
std::string RenderYear(int year, std::uint64_t seed);

}  // namespace cie::gendata
