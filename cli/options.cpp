// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <string_view>
#include <utility>

#include "cli/region_option.h"
#include "viewer/spin_controls.h"
#include "viewer/typed_input.h"

namespace cie::cli {

namespace {

std::string RangeText(Spin spin) {
    return std::to_string(RangeOf(spin).Minimum) + ".." + std::to_string(RangeOf(spin).Maximum);
}

// `shown` names the argument in messages, e.g. "--lat 99".
int SpinNumber(const std::string& option, const std::string& shown, std::string_view text, Spin spin,
               const std::string& what) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value) throw InputError{option + " wants a whole number, got '" + std::string(text) + "'"};
    if (!InRange(spin, *value))
        throw InputError{shown + ": " + what + " " + std::to_string(*value) + " is outside " + RangeText(spin)};
    return *value;
}

// Y-M-D into the three spin controls of one date row; returns the year.
int SetDate(Options& options, const std::string& option, const std::string& text, Spin day, Spin month, Spin year) {
    const std::size_t first = text.find('-', 1);
    const std::size_t second = first == std::string::npos ? first : text.find('-', first + 2);
    if (second == std::string::npos) throw InputError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string_view all(text);
    const std::string_view yearText = all.substr(0, first);
    const std::string_view monthText = all.substr(first + 1, second - first - 1);
    const std::string_view dayText = all.substr(second + 1);
    if (!ParseWholeNumber(yearText) || !ParseWholeNumber(monthText) || !ParseWholeNumber(dayText))
        throw InputError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string shown = option + " " + text;
    const int y = ParseTypedYear(option, shown, yearText);
    options.Spins[static_cast<std::size_t>(year)] = y;
    options.Spins[static_cast<std::size_t>(month)] = SpinNumber(option, shown, monthText, month, "month");
    options.Spins[static_cast<std::size_t>(day)] = SpinNumber(option, shown, dayText, day, "day");
    return y;
}

Step ParseStep(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const StepKind* kind = FindStepKind(name);
    if (kind == nullptr) throw InputError{"unknown step '" + arg + "'"};
    if (!kind->TakesFile) {
        if (equals != std::string::npos) throw InputError{"step " + name + " takes no FILE"};
        return {kind, {}};
    }
    if (equals == std::string::npos || equals + 1 == arg.size())
        throw InputError{"step " + name + " wants " + name + "=FILE"};
    return {kind, arg.substr(equals + 1)};
}

// An argument the parser had no place for: the first one, not counting "--".
void RefuseLeftOver(const std::vector<std::string>& leftOver, const std::string& where) {
    for (const std::string& arg : leftOver) {
        if (arg == "--") continue;
        if (arg.size() > 1 && arg[0] == '-')
            throw InputError{where + "unknown option '" + arg.substr(0, arg.find('=')) + "'"};
        throw InputError{where + "unexpected argument '" + arg + "'"};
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

// The command line as CLI11 took it apart: every option, the steps and the
// subcommands declared, each bound to its text.
struct DeclaredOptions {
    CLI::App App{"cie"};
    OptionTexts Texts;
    CLI::Option *Data = nullptr, *From = nullptr, *To = nullptr, *Lat = nullptr, *Lon = nullptr, *Sep = nullptr,
                *Region = nullptr, *Steps = nullptr;
    std::vector<std::pair<CLI::App*, const Subcommand*>> Subcommands;
};

void DeclareOptions(DeclaredOptions& d) {
    OptionTexts& t = d.Texts;
    CLI::App& app = d.App;
    // Our own help text and messages: the parser only takes the line apart.
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", t.Help);
    app.add_flag("--version", t.Version);
    d.Data = app.add_option("--data", t.Data);
    d.From = app.add_option("--from", t.From);
    d.To = app.add_option("--to", t.To);
    d.Lat = app.add_option("--lat", t.Lat);
    d.Lon = app.add_option("--lon", t.Lon);
    d.Sep = app.add_option("--sep", t.Sep);
    d.Region = app.add_option("--region", t.Region);
    d.Steps = app.add_option("steps", t.Steps);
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
        d.Subcommands.emplace_back(sub, &subcommand);
    }
}

// Runs the parser; its complaints come out in our words.
void TakeApart(DeclaredOptions& d, const std::vector<std::string>& args) {
    // The parser reads "--lat=" as "--lat" and takes the next argument as
    // its value; an empty value is a missing one.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.starts_with("--") && arg.ends_with("="))
            throw InputError{arg.substr(0, arg.size() - 1) + " wants a value"};
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        d.App.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--data: 1 required TEXT missing": said as the other messages are.
        const std::string text = e.what();
        if (text.ends_with("missing")) throw InputError{text.substr(0, text.find(':')) + " wants a value"};
        throw InputError{text};
    } catch (const CLI::ParseError& e) {
        throw InputError{e.what()};
    }
}

// Every option sets the window before the first step runs; one written
// after a step would look as if it applied from there.
void CheckNoOptionAfterSteps(const DeclaredOptions& d) {
    bool afterStep = false;
    for (const CLI::Option* option : d.App.parse_order()) {
        if (option == d.Steps)
            afterStep = true;
        else if (afterStep)
            throw InputError{"option " + option->get_name() + " after a step: options come before the steps"};
    }
}

void CheckGridArguments(const Subcommand& subcommand, const OptionTexts::GridTexts& texts, GridArguments& into) {
    const std::string name(subcommand.Name);
    if (subcommand.TakesPeriods) {
        if (texts.Out.empty()) throw InputError{name + ": give the periods A1-A2 B1-B2, then the output file"};
        into.Periods = {ParseTypedYearSpan(name, texts.PeriodA, SpanOrder::FirstToLast),
                        ParseTypedYearSpan(name, texts.PeriodB, SpanOrder::FirstToLast)};
    }
    if (texts.Out.empty()) throw InputError{name + ": name the output file"};
    if (texts.Out == "-" && !subcommand.WritesStandardOutput)
        throw InputError{name + ": a NetCDF file cannot go to standard output ('-'): name a file"};
    into.Out = texts.Out;
    // The analyses of a place print with "show", as the steps do.
    if (subcommand.Place != PlaceOptions::None && texts.Out == "show") into.Out = "-";
    if (!texts.Years.empty()) into.Years = ParseTypedYearSpan("--years", texts.Years, SpanOrder::FirstToLast);
    into.Title = texts.Title;
    into.Institution = texts.Institution;
}

// The place and the arguments of the subcommand named: what it takes, and
// nothing it does not.
void CheckSubcommandOptions(const DeclaredOptions& d, const Subcommand& subcommand, const CLI::App& sub,
                            Options& options) {
    const OptionTexts& t = d.Texts;
    const std::string name(subcommand.Name);
    const PlaceOptions place = subcommand.Place;
    for (const CLI::Option* option : d.App.parse_order()) {
        const bool cell = option == d.Lat || option == d.Lon;
        if (option == d.From || option == d.To || (cell && place != PlaceOptions::CellOrRegion) ||
            (option == d.Region && place == PlaceOptions::None))
            throw InputError{name + " takes no " + option->get_name() +
                             (place == PlaceOptions::None ? ": it covers the whole grid"
                              : cell                      ? ": it takes a region (--region)"
                                                          : ": give its years with --years")};
    }
    const bool hasRegion = !t.Region.empty(), hasLat = !t.Lat.empty(), hasLon = !t.Lon.empty();
    if (place == PlaceOptions::Region && !hasRegion) throw InputError{name + ": give the region with --region S..N,W..E"};
    if (hasLat != hasLon) throw InputError{name + ": give both --lat and --lon for a cell"};
    if (hasLat && hasRegion) throw InputError{name + ": give a cell (--lat, --lon) or a region (--region), not both"};
    if (hasRegion) options.Grid.Area = ParseRegionOption(t.Region);
    if (hasLat)
        options.Grid.Cell = GridCell{SpinNumber("--lat", "--lat " + t.Lat, t.Lat, Spin::Latitude, "latitude"),
                                     SpinNumber("--lon", "--lon " + t.Lon, t.Lon, Spin::Longitude, "longitude")};
    RefuseLeftOver(sub.remaining(), name + ": ");
    CheckGridArguments(subcommand, t.Grid, options.Grid);
}

// --data, the dates, the cell and the separator, whoever runs.
void CheckCommonOptions(const DeclaredOptions& d, Options& options) {
    const OptionTexts& t = d.Texts;
    if (d.Data->count() > 0) {
        if (t.Data.empty()) throw InputError{"--data wants a folder"};
        options.DataDir = t.Data;
    }
    YearSpan span{RangeOf(Spin::StartYear).Start, RangeOf(Spin::EndYear).Start};
    if (d.From->count() > 0)
        span.First = SetDate(options, "--from", t.From, Spin::StartDay, Spin::StartMonth, Spin::StartYear);
    if (d.To->count() > 0) span.Last = SetDate(options, "--to", t.To, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    CheckSpanOrder("--from " + t.From + " --to " + t.To, span, SpanOrder::EitherWay);
    if (d.Lat->count() > 0)
        options.Spins[static_cast<std::size_t>(Spin::Latitude)] =
            SpinNumber("--lat", "--lat " + t.Lat, t.Lat, Spin::Latitude, "latitude");
    if (d.Lon->count() > 0)
        options.Spins[static_cast<std::size_t>(Spin::Longitude)] =
            SpinNumber("--lon", "--lon " + t.Lon, t.Lon, Spin::Longitude, "longitude");
    if (d.Sep->count() > 0) {
        if (t.Sep != ";" && t.Sep != ",") throw InputError{"--sep wants ';' or ',', got '" + t.Sep + "'"};
        options.Semicolon = t.Sep == ";";
    }
}

void CheckSteps(const DeclaredOptions& d, Options& options) {
    if (d.Region->count() > 0) throw InputError{"--region goes with region-stats, region-daily or trend, not with steps"};
    for (const std::string& arg : d.Texts.Steps) options.Steps.push_back(ParseStep(arg));
    if (options.Steps.empty()) throw InputError{"no step given"};
}

Options Parse(const std::vector<std::string>& args) {
    DeclaredOptions d;
    DeclareOptions(d);
    TakeApart(d, args);
    Options options;
    if (d.Texts.Help || d.Texts.Version) {
        options.Help = d.Texts.Help;
        options.Version = !d.Texts.Help;
        return options;
    }
    RefuseLeftOver(d.App.remaining(), "");
    CheckNoOptionAfterSteps(d);
    for (const auto& [sub, subcommand] : d.Subcommands) {
        if (!sub->parsed()) continue;
        if (!d.Texts.Steps.empty())
            throw InputError{std::string(subcommand->Name) + " after a step: a subcommand comes instead of the steps"};
        options.Subcommand = subcommand;
        if (d.Texts.Grid.Help) {
            options.Help = true;
            return options;
        }
        CheckSubcommandOptions(d, *subcommand, *sub, options);
    }
    CheckCommonOptions(d, options);
    if (!options.Subcommand) CheckSteps(d, options);
    return options;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    try {
        return {Parse(args), std::nullopt};
    } catch (const InputError& e) {
        return {Options{}, e.what()};
    }
}

}  // namespace cie::cli
