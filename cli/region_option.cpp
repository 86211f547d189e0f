// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/region_option.h"

#include <optional>
#include <string>
#include <utility>

#include "export/csv_dialect.h"

namespace cie::cli {

namespace {

// "LOW..HIGH"
std::optional<std::pair<int, int>> Bounds(std::string_view part) {
    // Only the first ".." splits the text, so in "1..2..3" the rest, "2..3", goes to
    // ParseWholeNumber as the high bound.
    const std::size_t dots = part.find("..");
    if (dots == std::string_view::npos) return std::nullopt;
    // In "45..55" the dots stand at 2, so the low part is the first two characters and the high
    // part starts at 4, past both dots.
    const std::optional<int> low = ParseWholeNumber(part.substr(0, dots)),
                             high = ParseWholeNumber(part.substr(dots + 2));
    if (!low || !high) return std::nullopt;
    return std::pair{*low, *high};
}

std::string Range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

// The four whole numbers of "S..N,W..E".
Region Typed(std::string_view text) {
    const std::size_t comma = text.find(',');
    const auto lats = comma == std::string_view::npos ? std::nullopt : Bounds(text.substr(0, comma));
    // npos + 1 wraps round to 0, so without the test for a missing comma the whole text would be
    // read as longitudes.
    const auto lons = comma == std::string_view::npos ? std::nullopt : Bounds(text.substr(comma + 1));
    if (!lats || !lons)
        throw InputError{"--region wants S..N,W..E in whole degrees, such as 45..55,5..15, got '" + std::string(text) +
                         "'"};
    return {lats->first, lats->second, lons->first, lons->second};
}

std::string Shown(std::string_view text) { return "--region " + std::string(text) + ": "; }

// Equal edges pass, since a region may be a line that still runs through cell centres. Both
// callers check the bounds first, so a text that breaks both rules gets the message about the
// bounds.
void CheckOrder(const Region& r, const std::string& shown) {
    if (r.South > r.North)
        throw InputError{shown + "the south edge " + std::to_string(r.South) + " lies north of the north edge " +
                         std::to_string(r.North)};
    if (r.West > r.East)
        throw InputError{shown + "the west edge " + std::to_string(r.West) + " lies east of the east edge " +
                         std::to_string(r.East)};
}

std::string Range(double first, double last) { return CsvNumber(first) + ".." + CsvNumber(last); }

}  // namespace

Region ParseRegionOption(std::string_view text) {
    const Region r = Typed(text);
    const std::string shown = Shown(text);
    // South is tried before north and latitudes before longitudes, so the message names the first
    // edge that fails in the order typed.
    for (const int lat : {r.South, r.North})
        if (!IsGridLatitude(lat))
            throw InputError{shown + "latitude " + std::to_string(lat) + " is outside " + Range(kFirstLat, kLastLat)};
    for (const int lon : {r.West, r.East})
        if (!IsGridLongitude(lon))
            throw InputError{shown + "longitude " + std::to_string(lon) + " is outside " + Range(kFirstLon, kLastLon)};
    CheckOrder(r, shown);
    return r;
}

Region ParseRegionOption(std::string_view text, const CfGrid& grid) {
    Region r = Typed(text);
    const std::string shown = Shown(text);
    const GridEdges edges = EdgesOf(grid);
    for (const int lat : {r.South, r.North})
        if (lat < edges.South || lat > edges.North)
            throw InputError{shown + "latitude " + std::to_string(lat) + " is outside the grid's " +
                             Range(edges.South, edges.North)};
    // The loop goes by pointer because the turned longitude replaces the typed one in r. The
    // message is built before that, so it quotes the number the user gave.
    for (int* lon : {&r.West, &r.East}) {
        const double turned = OnGridLongitude(edges, *lon);
        if (turned < edges.West || turned > edges.East)
            throw InputError{shown + "longitude " + std::to_string(*lon) + " is outside the grid's " +
                             Range(edges.West, edges.East)};
        *lon = static_cast<int>(turned);
    }
    // The order is judged on the turned longitudes: on a grid of -180..180, 190..200 becomes
    // -170..-160 and passes.
    CheckOrder(r, shown);
    // Edges inside the grid are not enough: with centres at latitudes 45 and 50, a region of
    // 46..48 lies between them and holds no cell.
    if (CellsOf(grid, r).Cells.empty()) throw InputError{shown + "no cell of the grid has its centre in the region"};
    return r;
}

}  // namespace cie::cli
