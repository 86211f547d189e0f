// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_table.h"

namespace cie::cli {

namespace {

// Holds two constant tables, the options that take a value and the commands they act on, and
// answers lookups by searching them from the top. TakesEffect and Needs both fetch a command's row
// through RowOf and then search one of its blank-separated cells with Lists; OptionsTakingEffect
// asks TakesEffect about each entry of the option table. The tables are tied together by spelling
// alone, so a name must read the same in both. Their text is string literals, so the pointers and
// views handed out stay valid for the whole run.
constexpr OptionInfo kValueOptions[] = {
    {"--data", "DIR|FILE",
     "folder of the year files 1958.txt ... 2002.txt (default ./data); or a NetCDF file of daily doses on their grid, "
     "or a quoted pattern such as 'uv_*.nc' naming several (one per year, say)"},
    {"--var", "NAME", "the dose variable of a NetCDF --data (default: the one whose units are a dose)"},
    {"--from", "Y-M-D", "start date of the steps (default 1958-1-1)"},
    {"--to", "Y-M-D", "end date of the steps (default 2002-12-31)"},
    {"--lat", "N",
     "latitude in whole degrees, 31..80 north: of the steps (default 50), or with --lon the cell of trend (on "
     "another grid, degrees: the cell nearest)"},
    {"--lon", "E",
     "longitude in whole degrees, -25..35 east, west negative: of the steps (default 0), or with --lat the cell of "
     "trend"},
    {"--sep", "S", "field separator of the exports and of grid-stats' CSV, ';' or ',' (default ';')"},
    {"--region", "S..N,W..E",
     "a box of cells in whole degrees, both edges included, such as 45..55,5..15: the region of region-stats, "
     "region-daily and trend (on another grid, the cells whose centres lie in it)"},
    {"--years", "Y1-Y2", "the span of years of a subcommand, or one year Y (default: the first to the last year file)"},
    {"--title", "T", "the title attribute of a NetCDF file"},
    {"--institution", "I", "the institution attribute of a NetCDF file"},
    // The rules of the analyses (README, "Rules of the analyses").
    {"--max-missing-days", "N", "the most missing days a month may have and keep its value (default 10)"},
    {"--max-missing-run", "N", "the longest run of missing days a month may have and keep its value (default 4)"},
    {"--min-years", "P", "the percentage of the span's years a mean over years needs (default 80)"},
    {"--polar-night", "on|off",
     "whether a day without a dose counts as 0 where the other years hold no dose that day either (default on)"},
    {"--polar-night-below", "X",
     "kJ/m2: the mean dose of the other years below which such a day is polar night (default 0.05)"},
    {"--min-coverage", "P", "the percentage of a region's area that needs a value for its day to count (default 80)"},
    {"--serial-correction", "none|hamed-rao",
     "the Mann-Kendall variance for independent years or corrected for serial correlation (default none)"},
};

// Where each option takes effect: one row per command, the options that
// change its output when it writes CSV and when it writes NetCDF, blank
// separated; any other option is refused. A new subcommand adds its row;
// a new option (declared above) goes into the rows it acts on.
struct Effects {
    std::string_view Command;
    // An empty cell means that no value option acts on that format, as with the CSV cell of
    // to-netcdf.
    std::string_view OnCsv;
    std::string_view OnNetcdf;
    std::string_view Needed;  // options it cannot run without
};
// The rule options by the figures they act on: a month's value, a mean over
// years, polar night, a region's day.
#define MONTHS "--max-missing-days --max-missing-run"
// These are string literals that the compiler joins to their neighbours in a row, which is why the
// rows put " " between them: without it "--max-missing-run" and "--min-years" would fuse into one
// word that matches neither option.
#define MEANS "--min-years"
#define NIGHT "--polar-night --polar-night-below"
#define AREA "--min-coverage"
// clang-format off
constexpr Effects kEffects[] = {
    // command       on its CSV                               on its NetCDF                           needed
    {kSteps,         "--data --var --from --to --lat --lon --sep",  "",                                     ""},
    {"to-netcdf",    "",                                      "--data --var --years --title --institution", ""},
    {"grid-stats",   "--data --var --years --sep",                  "--data --var --years --title --institution", ""},
    {"region-stats", "--data --var --years --region --sep " MONTHS " " MEANS " " NIGHT " " AREA, "", "--region"},
    {"region-daily", "--data --var --years --region --sep " NIGHT " " AREA, "",                    "--region"},
    {"trend",        "--data --var --years --region --lat --lon --sep " MONTHS " " NIGHT " " AREA " --serial-correction",
                     "",                                                                      ""},
    {"compare",      "--data --var --sep " MONTHS " " MEANS " " NIGHT,
                     "--data --var --title --institution " MONTHS " " MEANS " " NIGHT,             ""},
    {"climatology",  "--data --var --years --sep " MONTHS " " MEANS " " NIGHT,
                     "--data --var --years --title --institution " MONTHS " " MEANS " " NIGHT,     ""},
};
#undef MONTHS
#undef MEANS
#undef NIGHT
#undef AREA
// clang-format on

const Effects* RowOf(std::string_view command) {
    for (const Effects& row : kEffects)
        if (row.Command == command) return &row;
    // An unknown command has no row; callers test for this before reading a cell.
    return nullptr;
}

// Whether the blank-separated `list` holds `word`.
bool Lists(std::string_view list, std::string_view word) {
    // Whole words are compared, so "--polar-night" is not found in a list that holds only
    // "--polar-night-below".
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        // For the last word find() gives npos, and substr(0, npos) is then the whole rest of the
        // list.
        if (list.substr(0, blank) == word) return true;
        // Must come before the step below: npos + 1 wraps to 0, nothing would be removed and the
        // loop would never end.
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
        while (list.starts_with(' ')) list.remove_prefix(1);
    }
    return false;
}

}  // namespace

std::span<const OptionInfo> ValueOptions() { return kValueOptions; }

const OptionInfo* FindValueOption(std::string_view name) {
    for (const OptionInfo& option : kValueOptions)
        if (option.Name == name) return &option;
    return nullptr;
}

bool TakesEffect(std::string_view option, std::string_view command, OutputFormat format) {
    const Effects* row = RowOf(command);
    // Any format other than Csv reads the NetCDF cell; for an unknown command the test of row
    // comes first and gives false.
    return row && Lists(format == OutputFormat::Csv ? row->OnCsv : row->OnNetcdf, option);
}

bool Needs(std::string_view command, std::string_view option) {
    const Effects* row = RowOf(command);
    // Unlike TakesEffect this ignores the format: a needed option is needed whatever is written.
    return row && Lists(row->Needed, option);
}

std::vector<std::string_view> OptionsTakingEffect(std::string_view command, OutputFormat format) {
    std::vector<std::string_view> names;
    // Walks the option table, not the row, so the result follows the help order: region-stats on
    // CSV lists --years, --region, --sep in its row but yields --sep, --region, --years.
    for (const OptionInfo& option : kValueOptions)
        if (TakesEffect(option.Name, command, format)) names.push_back(option.Name);
    return names;
}

}  // namespace cie::cli
