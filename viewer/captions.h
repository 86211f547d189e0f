// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions the viewing commands write, numbers as plain decimal text.
#include <cstdint>
#include <string>

namespace cie {

// "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E";
// a cell of another grid is named by its centre, "50.375 N 0.125 E".
std::string OneYearCaption(std::int64_t year, double lat, double lon);
// "Monthly statistic     Year: 1958-2002  Geographic coordinates: 50 N 0 E",
// the years in the order given, even when the second is the earlier.
std::string SpanCaption(std::int64_t firstYear, std::int64_t lastYear, double lat, double lon);
// The read buttons: "Read year 1958" and "Read years 1958-2002".
std::string ReadYearCaption(std::int64_t year);
std::string ReadYearsCaption(std::int64_t firstYear, std::int64_t lastYear);

}  // namespace cie
