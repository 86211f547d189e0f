// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/region_option.h"

#include <optional>
#include <string>
#include <utility>

namespace cie::cli {

namespace {

// "LOW..HIGH"
std::optional<std::pair<int, int>> Bounds(std::string_view part) {
    const std::size_t dots = part.find("..");
    if (dots == std::string_view::npos) return std::nullopt;
    const std::optional<int> low = ParseWholeNumber(part.substr(0, dots)),
                             high = ParseWholeNumber(part.substr(dots + 2));
    if (!low || !high) return std::nullopt;
    return std::pair{*low, *high};
}

std::string Range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

}  // namespace

Region ParseRegionOption(std::string_view text) {
    const std::size_t comma = text.find(',');
    const auto lats = comma == std::string_view::npos ? std::nullopt : Bounds(text.substr(0, comma));
    const auto lons = comma == std::string_view::npos ? std::nullopt : Bounds(text.substr(comma + 1));
    if (!lats || !lons)
        throw InputError{"--region wants S..N,W..E in whole degrees, such as 45..55,5..15, got '" + std::string(text) +
                         "'"};
    const Region r{lats->first, lats->second, lons->first, lons->second};
    const std::string shown = "--region " + std::string(text) + ": ";
    for (const int lat : {r.South, r.North})
        if (!IsGridLatitude(lat))
            throw InputError{shown + "latitude " + std::to_string(lat) + " is outside " + Range(kFirstLat, kLastLat)};
    for (const int lon : {r.West, r.East})
        if (!IsGridLongitude(lon))
            throw InputError{shown + "longitude " + std::to_string(lon) + " is outside " + Range(kFirstLon, kLastLon)};
    if (r.South > r.North)
        throw InputError{shown + "the south edge " + std::to_string(r.South) + " lies north of the north edge " +
                         std::to_string(r.North)};
    if (r.West > r.East)
        throw InputError{shown + "the west edge " + std::to_string(r.West) + " lies east of the east edge " +
                         std::to_string(r.East)};
    return r;
}

}  // namespace cie::cli
