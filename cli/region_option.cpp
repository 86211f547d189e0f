// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/region_option.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace cie::cli {

namespace {

// An optional "-" and decimal digits, nothing else.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "LOW..HIGH"
std::optional<std::pair<int, int>> Bounds(std::string_view part) {
    const std::size_t dots = part.find("..");
    if (dots == std::string_view::npos) return std::nullopt;
    const std::optional<int> low = WholeNumber(part.substr(0, dots)), high = WholeNumber(part.substr(dots + 2));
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
        throw UsageError{"--region wants S..N,W..E in whole degrees, such as 45..55,5..15, got '" + std::string(text) +
                         "'"};
    const Region r{lats->first, lats->second, lons->first, lons->second};
    const std::string shown = "--region " + std::string(text) + ": ";
    for (const int lat : {r.South, r.North})
        if (!IsGridLatitude(lat))
            throw UsageError{shown + "latitude " + std::to_string(lat) + " is outside " + Range(kFirstLat, kLastLat)};
    for (const int lon : {r.West, r.East})
        if (!IsGridLongitude(lon))
            throw UsageError{shown + "longitude " + std::to_string(lon) + " is outside " + Range(kFirstLon, kLastLon)};
    if (r.South > r.North)
        throw UsageError{shown + "the south edge " + std::to_string(r.South) + " lies north of the north edge " +
                         std::to_string(r.North)};
    if (r.West > r.East)
        throw UsageError{shown + "the west edge " + std::to_string(r.West) + " lies east of the east edge " +
                         std::to_string(r.East)};
    return r;
}

}  // namespace cie::cli
