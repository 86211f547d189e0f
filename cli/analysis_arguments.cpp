// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_arguments.h"

#include <algorithm>
#include <charconv>

namespace cie::cli {

namespace {

// A whole number making up the whole text, such as "-25" (no "+", no blank).
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string Range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

// Why a well-formed region is not a box of grid cells; empty when it is one.
std::optional<std::string> RegionFault(const Region& r) {
    for (const int lat : {r.South, r.North})
        if (!IsGridLatitude(lat)) return "latitude " + std::to_string(lat) + " is outside " + Range(kFirstLat, kLastLat);
    for (const int lon : {r.West, r.East})
        if (!IsGridLongitude(lon)) return "longitude " + std::to_string(lon) + " is outside " + Range(kFirstLon, kLastLon);
    if (r.South > r.North) return "the south edge " + std::to_string(r.South) + " lies north of the north edge " + std::to_string(r.North);
    if (r.West > r.East) return "the west edge " + std::to_string(r.West) + " lies east of the east edge " + std::to_string(r.East);
    return std::nullopt;
}

}  // namespace

std::optional<YearSpan> ParseYearSpan(std::string_view text) {
    const std::size_t dash = text.find('-', 1);
    const std::optional<int> first = WholeNumber(text.substr(0, dash));
    const std::optional<int> last = dash == std::string_view::npos ? first : WholeNumber(text.substr(dash + 1));
    if (!first || !last || *first <= 0 || *last <= 0) return std::nullopt;
    return YearSpan{*first, *last};
}

std::optional<Region> ParseRegionText(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto pair = [](std::string_view part) -> std::optional<std::pair<int, int>> {
        const std::size_t dots = part.find("..");
        if (dots == std::string_view::npos) return std::nullopt;
        const std::optional<int> low = WholeNumber(part.substr(0, dots)), high = WholeNumber(part.substr(dots + 2));
        if (!low || !high) return std::nullopt;
        return std::pair{*low, *high};
    };
    const auto lats = pair(text.substr(0, comma)), lons = pair(text.substr(comma + 1));
    if (!lats || !lons) return std::nullopt;
    return Region{lats->first, lats->second, lons->first, lons->second};
}

ParsedAnalysis ParseAnalysisArguments(const std::vector<std::string>& args, const std::vector<std::string_view>& allowed) {
    ParsedAnalysis parsed;
    AnalysisArguments& a = parsed.arguments;
    const auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            a.words.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) return fail("unexpected argument '" + arg + "'");
        std::string value;
        if (eq != std::string::npos) value = arg.substr(eq + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else return fail(name + " needs a value");
        const std::string shown = name + " " + value;
        if (name == "--years") {
            const std::optional<YearSpan> span = ParseYearSpan(value);
            if (!span) return fail("--years takes Y1-Y2, such as 1958-2002, not '" + value + "'");
            a.years = *span;
        } else if (name == "--region") {
            const std::optional<Region> region = ParseRegionText(value);
            if (!region) return fail("--region takes S..N,W..E in whole degrees, such as 45..55,5..15, not '" + value + "'");
            if (const std::optional<std::string> fault = RegionFault(*region)) return fail(shown + ": " + *fault);
            a.region = *region;
        } else {
            const bool isLat = name == "--lat";
            const std::optional<int> degrees = WholeNumber(value);
            if (!degrees) return fail(shown + ": " + (isLat ? "latitude" : "longitude") + " must be a whole number of degrees");
            const bool inside = isLat ? IsGridLatitude(*degrees) : IsGridLongitude(*degrees);
            if (!inside)
                return fail(shown + ": " + (isLat ? "latitude " : "longitude ") + value + " is outside " +
                            (isLat ? Range(kFirstLat, kLastLat) : Range(kFirstLon, kLastLon)));
            (isLat ? a.lat : a.lon) = *degrees;
        }
    }
    return parsed;
}

}  // namespace cie::cli
