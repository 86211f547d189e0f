// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string_view>

#include "cli/region_option.h"
#include "viewer/spin_controls.h"

namespace cie::cli {

namespace {

std::string RangeText(Spin spin) {
    return std::to_string(RangeOf(spin).Minimum) + ".." + std::to_string(RangeOf(spin).Maximum);
}

// An optional "-" and decimal digits, nothing else.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// `shown` names the argument in messages, e.g. "--lat 99".
int SpinNumber(const std::string& option, const std::string& shown, std::string_view text, Spin spin,
               const std::string& what) {
    const std::optional<int> value = WholeNumber(text);
    if (!value) throw UsageError{option + " wants a whole number, got '" + std::string(text) + "'"};
    if (!InRange(spin, *value))
        throw UsageError{shown + ": " + what + " " + std::to_string(*value) + " is outside " + RangeText(spin)};
    return *value;
}

// Y-M-D into the three spin controls of one date row; returns the year.
int SetDate(Options& options, const std::string& option, const std::string& text, Spin day, Spin month, Spin year) {
    const std::size_t first = text.find('-', 1);
    const std::size_t second = first == std::string::npos ? first : text.find('-', first + 2);
    if (second == std::string::npos) throw UsageError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string_view all(text);
    const std::string_view yearText = all.substr(0, first);
    const std::string_view monthText = all.substr(first + 1, second - first - 1);
    const std::string_view dayText = all.substr(second + 1);
    if (!WholeNumber(yearText) || !WholeNumber(monthText) || !WholeNumber(dayText))
        throw UsageError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string shown = option + " " + text;
    const int y = CheckedYear(option, shown, yearText);
    options.Spins[static_cast<std::size_t>(year)] = y;
    options.Spins[static_cast<std::size_t>(month)] = SpinNumber(option, shown, monthText, month, "month");
    options.Spins[static_cast<std::size_t>(day)] = SpinNumber(option, shown, dayText, day, "day");
    return y;
}

Step ParseStep(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const StepKind* kind = FindStepKind(name);
    if (kind == nullptr) throw UsageError{"unknown step '" + arg + "'"};
    if (!kind->TakesFile) {
        if (equals != std::string::npos) throw UsageError{"step " + name + " takes no FILE"};
        return {kind, {}};
    }
    if (equals == std::string::npos || equals + 1 == arg.size())
        throw UsageError{"step " + name + " wants " + name + "=FILE"};
    return {kind, arg.substr(equals + 1)};
}

// An argument the parser had no place for: the first one, not counting "--".
void RefuseLeftOver(const std::vector<std::string>& leftOver, const std::string& where) {
    for (const std::string& arg : leftOver) {
        if (arg == "--") continue;
        if (arg.size() > 1 && arg[0] == '-')
            throw UsageError{where + "unknown option '" + arg.substr(0, arg.find('=')) + "'"};
        throw UsageError{where + "unexpected argument '" + arg + "'"};
    }
}

// The option texts as typed; checked once parsing is done.
struct OptionTexts {
    std::string Data, From, To, Lat, Lon, Sep, Region;
    std::vector<std::string> Steps;
    bool Help = false;
    bool Version = false;
    struct GridTexts {
        std::string Out, Years, Title, Institution;
        std::string PeriodA, PeriodB;  // compare's A1-A2 B1-B2
        bool Help = false;
    } Grid;
};

void CheckGridArguments(const Subcommand& subcommand, const OptionTexts::GridTexts& texts, GridArguments& into) {
    const std::string name(subcommand.Name);
    if (subcommand.TakesPeriods) {
        if (texts.Out.empty()) throw UsageError{name + ": give the periods A1-A2 B1-B2, then the output file"};
        into.Periods = {ParseYearSpan(name, texts.PeriodA, SpanOrder::FirstToLast),
                        ParseYearSpan(name, texts.PeriodB, SpanOrder::FirstToLast)};
    }
    if (texts.Out.empty()) throw UsageError{name + ": name the output file"};
    if (texts.Out == "-" && !subcommand.WritesStandardOutput)
        throw UsageError{name + ": a NetCDF file cannot go to standard output ('-'): name a file"};
    into.Out = texts.Out;
    // The analyses of a place print with "show", as the steps do.
    if (subcommand.Place != PlaceOptions::None && texts.Out == "show") into.Out = "-";
    if (!texts.Years.empty()) into.Years = ParseYearSpan("--years", texts.Years, SpanOrder::FirstToLast);
    into.Title = texts.Title;
    into.Institution = texts.Institution;
}

Options Parse(const std::vector<std::string>& args) {
    OptionTexts t;
    CLI::App app("cie");
    // Our own help text and messages: the parser only takes the line apart.
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", t.Help);
    app.add_flag("--version", t.Version);
    CLI::Option* data = app.add_option("--data", t.Data);
    CLI::Option* from = app.add_option("--from", t.From);
    CLI::Option* to = app.add_option("--to", t.To);
    CLI::Option* lat = app.add_option("--lat", t.Lat);
    CLI::Option* lon = app.add_option("--lon", t.Lon);
    CLI::Option* sep = app.add_option("--sep", t.Sep);
    CLI::Option* region = app.add_option("--region", t.Region);
    CLI::Option* steps = app.add_option("steps", t.Steps);
    std::vector<std::pair<CLI::App*, const Subcommand*>> subcommands;
    for (const Subcommand& subcommand : Subcommands()) {
        CLI::App* sub = app.add_subcommand(std::string(subcommand.Name));
        sub->set_help_flag();
        sub->allow_extras();
        sub->add_flag("-h,--help", t.Grid.Help);
        if (subcommand.TakesPeriods) {
            sub->add_option("periodA", t.Grid.PeriodA);
            sub->add_option("periodB", t.Grid.PeriodB);
        }
        sub->add_option("out", t.Grid.Out);
        // The place may also follow the subcommand's name.
        if (subcommand.Place != PlaceOptions::None) sub->add_option("--region", t.Region);
        if (subcommand.Place == PlaceOptions::CellOrRegion) {
            sub->add_option("--lat", t.Lat);
            sub->add_option("--lon", t.Lon);
        }
        sub->add_option("--years", t.Grid.Years);
        sub->add_option("--title", t.Grid.Title);
        sub->add_option("--institution", t.Grid.Institution);
        subcommands.emplace_back(sub, &subcommand);
    }

    // The parser reads "--lat=" as "--lat" and takes the next argument as
    // its value; an empty value is a missing one.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.starts_with("--") && arg.ends_with("="))
            throw UsageError{arg.substr(0, arg.size() - 1) + " wants a value"};
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--data: 1 required TEXT missing": said as the other messages are.
        const std::string text = e.what();
        if (text.ends_with("missing")) throw UsageError{text.substr(0, text.find(':')) + " wants a value"};
        throw UsageError{text};
    } catch (const CLI::ParseError& e) {
        throw UsageError{e.what()};
    }

    Options options;
    if (t.Help) {
        options.Help = true;
        return options;
    }
    if (t.Version) {
        options.Version = true;
        return options;
    }
    RefuseLeftOver(app.remaining(), "");
    // Every option sets the window before the first step runs; one written
    // after a step would look as if it applied from there.
    bool afterStep = false;
    for (const CLI::Option* option : app.parse_order()) {
        if (option == steps)
            afterStep = true;
        else if (afterStep)
            throw UsageError{"option " + option->get_name() + " after a step: options come before the steps"};
    }
    for (const auto& [sub, subcommand] : subcommands) {
        if (!sub->parsed()) continue;
        const std::string name(subcommand->Name);
        if (!t.Steps.empty()) throw UsageError{name + " after a step: a subcommand comes instead of the steps"};
        options.Subcommand = subcommand;
        if (t.Grid.Help) {
            options.Help = true;
            return options;
        }
        const PlaceOptions place = subcommand->Place;
        for (const CLI::Option* option : app.parse_order()) {
            const bool cell = option == lat || option == lon;
            if (option == from || option == to || (cell && place != PlaceOptions::CellOrRegion) ||
                (option == region && place == PlaceOptions::None))
                throw UsageError{name + " takes no " + option->get_name() +
                                 (place == PlaceOptions::None ? ": it covers the whole grid"
                                  : cell                      ? ": it takes a region (--region)"
                                                              : ": give its years with --years")};
        }
        const bool hasRegion = !t.Region.empty(), hasLat = !t.Lat.empty(), hasLon = !t.Lon.empty();
        if (place == PlaceOptions::Region && !hasRegion)
            throw UsageError{name + ": give the region with --region S..N,W..E"};
        if (hasLat != hasLon) throw UsageError{name + ": give both --lat and --lon for a cell"};
        if (hasLat && hasRegion)
            throw UsageError{name + ": give a cell (--lat, --lon) or a region (--region), not both"};
        if (hasRegion) options.Grid.Area = ParseRegionOption(t.Region);
        if (hasLat) {
            options.Grid.Lat = SpinNumber("--lat", "--lat " + t.Lat, t.Lat, Spin::Latitude, "latitude");
            options.Grid.Lon = SpinNumber("--lon", "--lon " + t.Lon, t.Lon, Spin::Longitude, "longitude");
        }
        RefuseLeftOver(sub->remaining(), name + ": ");
        CheckGridArguments(*subcommand, t.Grid, options.Grid);
    }

    if (data->count() > 0) {
        if (t.Data.empty()) throw UsageError{"--data wants a folder"};
        options.DataDir = t.Data;
    }
    YearSpan span{RangeOf(Spin::StartYear).Start, RangeOf(Spin::EndYear).Start};
    if (from->count() > 0)
        span.First = SetDate(options, "--from", t.From, Spin::StartDay, Spin::StartMonth, Spin::StartYear);
    if (to->count() > 0) span.Last = SetDate(options, "--to", t.To, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    CheckSpanOrder("--from " + t.From + " --to " + t.To, span, SpanOrder::EitherWay);
    if (lat->count() > 0)
        options.Spins[static_cast<std::size_t>(Spin::Latitude)] =
            SpinNumber("--lat", "--lat " + t.Lat, t.Lat, Spin::Latitude, "latitude");
    if (lon->count() > 0)
        options.Spins[static_cast<std::size_t>(Spin::Longitude)] =
            SpinNumber("--lon", "--lon " + t.Lon, t.Lon, Spin::Longitude, "longitude");
    if (sep->count() > 0) {
        if (t.Sep != ";" && t.Sep != ",") throw UsageError{"--sep wants ';' or ',', got '" + t.Sep + "'"};
        options.Semicolon = t.Sep == ";";
    }
    if (options.Subcommand) return options;
    if (region->count() > 0) throw UsageError{"--region goes with region-stats, region-daily or trend, not with steps"};
    for (const std::string& arg : t.Steps) options.Steps.push_back(ParseStep(arg));
    if (options.Steps.empty()) throw UsageError{"no step given"};
    return options;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    try {
        return {Parse(args), std::nullopt};
    } catch (const UsageError& e) {
        return {Options{}, e.Message};
    }
}

}  // namespace cie::cli
