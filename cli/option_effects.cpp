// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_effects.h"

namespace cie::cli {

namespace {

// Decides whether an option does anything for a subcommand writing a given format, and gives the
// reason when it does not. Years, separator, title and institution are looked up as bits in a
// table with one column per format. The place and date options are judged from the subcommand's
// own properties before the table is consulted.
enum : unsigned { kYears = 1u << 0, kSep = 1u << 1, kTitle = 1u << 2, kInstitution = 1u << 3 };

// The format options each subcommand takes, by the format it writes; any
// other is refused. The analyses write their CSV files with ',' whatever
// --sep says, so they take no --sep: once they honour it, add kSep to their
// CSV column here and nothing else changes.
struct OptionEffects {
    // Compared with Subcommand::Name as a whole, so the two spellings must agree; a subcommand
    // without a row takes none of the four format options.
    std::string_view Subcommand;
    unsigned OnCsv, OnNetcdf;
};
constexpr OptionEffects kEffects[] = {
    {"to-netcdf", 0, kYears | kTitle | kInstitution},
    {"grid-stats", kYears | kSep, kYears | kTitle | kInstitution},
    {"region-stats", kYears, 0},
    {"region-daily", kYears, 0},
    {"trend", kYears, 0},
    {"compare", 0, kTitle | kInstitution},
};

// Each enumerator needs its own case: the 0 at the end matches no mask, so an option without one
// would count as having no effect.
unsigned Bit(FormatOption option) {
    switch (option) {
        case FormatOption::Years: return kYears;
        case FormatOption::Sep: return kSep;
        case FormatOption::Title: return kTitle;
        case FormatOption::Institution: return kInstitution;
    }
    return 0;
}

std::optional<FormatOption> FormatOptionNamed(std::string_view option) {
    if (option == "--years") return FormatOption::Years;
    if (option == "--sep") return FormatOption::Sep;
    if (option == "--title") return FormatOption::Title;
    if (option == "--institution") return FormatOption::Institution;
    return std::nullopt;
}

}  // namespace

// For grid-stats and --sep, the CSV column is 1 | 2 = 3 and 3 & 2 is not zero, so it takes effect;
// the NetCDF column is 1 | 4 | 8 = 13 and 13 & 2 is 0, so it does not.
bool TakesEffect(FormatOption option, const Subcommand& subcommand, OutputFormat format) {
    for (const OptionEffects& row : kEffects)
        if (row.Subcommand == subcommand.Name)
            return ((format == OutputFormat::Csv ? row.OnCsv : row.OnNetcdf) & Bit(option)) != 0;
    return false;
}

std::optional<std::string> WhyNoEffect(std::string_view option, const Subcommand& subcommand, OutputFormat format) {
    const PlaceOptions place = subcommand.Place;
    // Refused for every subcommand; only the advice differs, depending on whether it takes
    // periods.
    if (option == "--from" || option == "--to")
        return subcommand.TakesPeriods ? "give its periods as A1-A2 B1-B2" : "give its years with --years";
    if (option == "--lat" || option == "--lon") {
        if (place == PlaceOptions::CellOrRegion) return std::nullopt;
        // What remains after CellOrRegion is either no place at all or a region only, and the text
        // says which.
        return place == PlaceOptions::None ? "it covers the whole grid" : "it takes a region (--region)";
    }
    if (option == "--region") {
        if (place != PlaceOptions::None) return std::nullopt;
        return "it covers the whole grid";
    }
    const std::optional<FormatOption> formatOption = FormatOptionNamed(option);
    // An option that is none of the names tested here, such as --data, also ends as nullopt and so
    // counts as effective.
    if (!formatOption || TakesEffect(*formatOption, subcommand, format)) return std::nullopt;
    switch (*formatOption) {
        case FormatOption::Years:
            // Periods are asked about first, because such a subcommand does have years, only given
            // in another way.
            if (subcommand.TakesPeriods) return "its periods A1-A2 B1-B2 give its years";
            return "it takes no span of years";
        case FormatOption::Sep:
            // The format decides the reason: for NetCDF no separator exists, while for CSV the
            // comma is fixed.
            if (format == OutputFormat::Netcdf) return "a NetCDF file has no separator";
            return "its CSV always separates fields with ','";
        case FormatOption::Title: return "only a NetCDF file carries a title";
        case FormatOption::Institution: return "only a NetCDF file carries an institution";
    }
    return std::nullopt;
}

}  // namespace cie::cli
