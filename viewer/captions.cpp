// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/captions.h"

#include "text/number_format.h"

namespace cie {

namespace {

// Puts numbers into the fixed wording of the captions: years go through IntField, coordinates
// through DegreesText, and both statistics captions end in the same coordinates text.
std::string Plain(std::int64_t value) { return IntField(value, 0); }

// Starts with two spaces because the callers append it straight after the year, as in "1958
// Geographic coordinates: 50 N 0 E".
std::string CoordinatesCaption(double lat, double lon) {
    return "  Geographic coordinates: " + DegreesText(lat) + " N " + DegreesText(lon) + " E";
}

}  // namespace

std::string OneYearCaption(std::int64_t year, double lat, double lon) {
    return "Monthly statistic     Year: " + Plain(year) + CoordinatesCaption(lat, lon);
}

std::string SpanCaption(std::int64_t firstYear, std::int64_t lastYear, double lat, double lon) {
    return "Monthly statistic     Year: " + Plain(firstYear) + "-" + Plain(lastYear) + CoordinatesCaption(lat, lon);
}

std::string ReadYearCaption(std::int64_t year) { return "Read year " + Plain(year); }

std::string ReadYearsCaption(std::int64_t firstYear, std::int64_t lastYear) {
    return "Read years " + Plain(firstYear) + "-" + Plain(lastYear);
}

}  // namespace cie
